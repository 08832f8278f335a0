// The glTF reader of the web build; on the desktop Debian's libtinygltf.so has it. Images decode with
// the build's stb (cmake/web/stb.cpp, which has the writer too: the reader's defaults refer to it).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <stb_image.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>
