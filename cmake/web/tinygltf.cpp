// The glTF reader of the web build; on the desktop Debian's libtinygltf.so has it. Images decode with
// the build's stb, and nothing is ever written.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#include <stb_image.h>
#include <tiny_gltf.h>
