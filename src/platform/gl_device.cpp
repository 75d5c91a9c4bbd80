#include "platform/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "engine/log.h"

namespace platform {

namespace {

constexpr int kSamples = 4;
constexpr int kFloatsPerVertex = 9;  // position 3, uv 2, colour 4

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
  gl_Position.z = 0.0;  // order comes from sorting, not depth
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform bool u_greyscale;
uniform float u_cutoff;  // below zero: no cutoff
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  if (u_cutoff >= 0.0 && texel.a <= u_cutoff) discard;
  vec4 c = texel * v_color;
  if (u_greyscale) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
  o_color = c;
}
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + info);
  }
  return shader;
}

// Everything that splits a batch.
struct State {
  uint32_t texture;
  engine::BlendMode blend;
  bool greyscale;
  engine::MaskInteraction mask;
  bool writesMask, erasesMask;
  float cutoff;
  bool screenSpace;
  bool operator==(const State&) const = default;
};

void Apply(const State& s) {
  if (s.writesMask) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, s.erasesMask ? GL_DECR : GL_INCR);
  } else {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    switch (s.mask) {
      case engine::MaskInteraction::None:
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        break;
      case engine::MaskInteraction::VisibleInsideMask:
        glStencilFunc(GL_LESS, 0, 0xff);
        break;
      case engine::MaskInteraction::VisibleOutsideMask:
        glStencilFunc(GL_EQUAL, 0, 0xff);
        break;
    }
  }
  switch (s.blend) {
    case engine::BlendMode::Alpha:
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case engine::BlendMode::Additive:
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case engine::BlendMode::Multiply:
      glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      break;
  }
}

}  // namespace

GlDevice::GlDevice(std::function<engine::Vec2()> drawableSize, std::function<void()> swap)
    : drawableSize_(std::move(drawableSize)), swap_(std::move(swap)) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("shader program does not link");
  uViewProjection_ = glGetUniformLocation(program_, "u_viewProjection");
  uTexture_ = glGetUniformLocation(program_, "u_texture");
  uGreyscale_ = glGetUniformLocation(program_, "u_greyscale");
  uCutoff_ = glGetUniformLocation(program_, "u_cutoff");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlDevice::~GlDevice() {
  if (engine::GraphicsDevice::Current() == this) engine::GraphicsDevice::Current() = nullptr;
  FreeTarget(multisampled_);
  FreeTarget(resolved_);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

uint32_t GlDevice::Upload(const engine::Texture& texture) {
  const auto& levels = texture.levels();
  if (levels.empty()) return texture.deviceId;
  GLuint id = texture.deviceId;
  const Shape shape{texture.width(), texture.height(), levels.size()};
  auto known = shapes_.find(id);
  const bool same = known != shapes_.end() && known->second == shape;
  if (!same) {
    // Storage of exactly these levels, so that the driver never sets aside a mipmap chain that
    // a texture without mipmaps does not have. Another shape takes a new texture.
    if (id != 0) Release(id);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels.size()), GL_RGBA8, texture.width(), texture.height());
  } else {
    // Re-sending a texture of the same shape only replaces its pixels.
    glBindTexture(GL_TEXTURE_2D, id);
  }
  int w = texture.width(), h = texture.height();
  for (size_t level = 0; level < levels.size(); ++level) {
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    levels[level].data());
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  shapes_[id] = shape;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels.size() > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  return id;
}

void GlDevice::Release(uint32_t deviceId) {
  const GLuint id = deviceId;
  shapes_.erase(id);
  glDeleteTextures(1, &id);
}

void GlDevice::FreeTarget(Target& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.stencil) glDeleteRenderbuffers(1, &t.stencil);
  t = Target{};
}

void GlDevice::EnsureTarget(Target& t, int width, int height, int samples) {
  if (t.framebuffer && t.width == width && t.height == height && t.samples == samples) return;
  FreeTarget(t);
  t.width = width;
  t.height = height;
  t.samples = samples;
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glGenRenderbuffers(1, &t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  // Masks need the stencil; nothing uses depth (order comes from sorting), so none is kept: a quarter
  // of the memory that a combined depth and stencil buffer takes.
  glGenRenderbuffers(1, &t.stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, t.stencil);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_STENCIL_INDEX8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.stencil);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    engine::log::Error("drawing target {}x{} ({} samples) is incomplete", width, height, samples);
}

void GlDevice::Render(const engine::DrawList& list, const engine::Mat4& viewProjection, engine::Color clear,
                      bool antialias) {
  const engine::Vec2 size = drawableSize_();
  const int width = std::max(1, static_cast<int>(size.x));
  const int height = std::max(1, static_cast<int>(size.y));
  EnsureTarget(resolved_, width, height, 0);
  Target* target = &resolved_;
  if (antialias) {
    EnsureTarget(multisampled_, width, height, kSamples);
    target = &multisampled_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glEnable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xff);
  glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // Gather drawable items in order, with the vertex ranges they occupy in one buffer.
  struct Batch {
    State state;
    GLint first;
    GLsizei count;
  };
  std::vector<Batch> batches;
  staging_.clear();
  const auto& vertices = list.vertices();
  for (const auto& item : list.items()) {
    const engine::DrawKey& k = item.key;
    uint32_t texture = white_;
    if (k.texture) {
      if (k.texture->deviceId == 0) continue;  // not arrived yet
      texture = k.texture->deviceId;
    }
    const State s{texture,
                  k.blend,
                  k.greyscale,
                  k.writesMask ? engine::MaskInteraction::None : k.mask,
                  k.writesMask,
                  k.writesMask && k.erasesMask,
                  k.writesMask ? k.alphaCutoff : -1.0f,
                  k.screenSpace};
    const auto first = static_cast<GLint>(staging_.size() / kFloatsPerVertex);
    for (uint32_t i = item.first; i < item.first + item.count; ++i) {
      const auto& v = vertices[i];
      staging_.insert(staging_.end(), {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                       v.color.b, v.color.a});
    }
    if (!batches.empty() && batches.back().state == s)
      batches.back().count += static_cast<GLsizei>(item.count);
    else
      batches.push_back({s, first, static_cast<GLsizei>(item.count)});
  }

  glUseProgram(program_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uTexture_, 0);
  const engine::Mat4 screen = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
  drawCalls_ = 0;
  int matrixSpace = -1;
  for (const Batch& b : batches) {
    if (matrixSpace != static_cast<int>(b.state.screenSpace)) {
      matrixSpace = b.state.screenSpace;
      glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(b.state.screenSpace ? screen : viewProjection));
    }
    Apply(b.state);
    glBindTexture(GL_TEXTURE_2D, b.state.texture);
    glUniform1i(uGreyscale_, b.state.greyscale ? 1 : 0);
    glUniform1f(uCutoff_, b.state.cutoff);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  if (antialias) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::Finish() { glFinish(); }

void GlDevice::Present() {
  if (!swap_ || !resolved_.framebuffer) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, resolved_.width, resolved_.height, 0, 0, resolved_.width, resolved_.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  swap_();
}

std::vector<uint8_t> GlDevice::ReadPixels(int& width, int& height) {
  width = resolved_.width;
  height = resolved_.height;
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  if (px.empty()) return px;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const unsigned a = px[i + 3];
    if (a == 0 || a == 255) continue;
    for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(std::min(255u, (px[i + c] * 255 + a / 2) / a));
  }
  return px;
}

}  // namespace platform
