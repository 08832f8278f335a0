/*
 * Holds a picture drawn off screen, in a framebuffer with colour and depth-stencil renderbuffers.
 * Begin makes the storage and directs drawing into it, End directs drawing back to framebuffer 0,
 * and Show or CopyTo then copies the colour out. Begin has to come before either copy, since
 * nothing exists until then.
 */
#include "engine/render/Gl.h"

#include "engine/render/PictureBuffer.h"

namespace qv::render {

PictureBuffer::~PictureBuffer() {
    Release();
}

void PictureBuffer::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    // Zeroed names let Release run again, from Begin or the destructor, without deleting twice.
    _framebuffer = _color = _depth = 0;
    _width = _height = 0;
}

void PictureBuffer::Begin(int width, int height) {
    // Storage is kept while the size stays the same; a new size drops the old picture.
    if (!_framebuffer || width != _width || height != _height) {
        Release();
        _width = width;
        _height = height;
        glGenRenderbuffers(1, &_color);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void PictureBuffer::End() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PictureBuffer::Show() const {
    Blit(0);
}

// The other buffer needs its own Begin at the same size first: until then its framebuffer is 0,
// the target Show uses.
void PictureBuffer::CopyTo(const PictureBuffer& other) const {
    Blit(other._framebuffer);
}

void PictureBuffer::Blit(uint32_t target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // The copy obeys the scissor and the colour mask.
    glDisable(GL_SCISSOR_TEST);
    // Scissor test and colour mask stay as set here after the copy.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace qv::render
