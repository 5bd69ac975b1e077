#include "engine/render/gl/gl_objects.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/shaders.h"
#include "engine/render/graphics_error.h"

namespace {

// Blue, green, red and alpha, which OpenGL ES has by an extension that software renderers offer.
constexpr GLenum bgraLayout = 0x80E1;

void Attach(GLuint program, GLenum stage, std::string_view defines, std::string_view body) {
    const std::string source = std::string(shaders::preamble).append(defines).append(body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    std::array<char, 1024> report{};
    glGetShaderInfoLog(shader, report.size(), nullptr, report.data());
    glAttachShader(program, shader);
    glDeleteShader(shader);
    if (!compiled) throw GraphicsError(std::string("The graphics driver rejected a shader: ") + report.data());
}

// A software renderer's program linked from its sources holds what the compiler left of its work, spread over the
// driver's memory, some megabytes for the device's programs; one made from the program's binary holds the program
// alone, as one that the driver found in its cache of programs does. Gives the new program, or 0 where the renderer
// is another, which might build the program again, or offers no binaries or refuses its own.
GLuint RemadeFromBinary(GLuint program) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || std::string_view(renderer).find("llvmpipe") == std::string_view::npos) return 0;
    GLint formats = 0, length = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats > 0) glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return 0;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return 0;
    const GLuint remade = glCreateProgram();
    glProgramBinary(remade, format, binary.data(), written);
    GLint linked = GL_FALSE;
    glGetProgramiv(remade, GL_LINK_STATUS, &linked);
    if (linked) return remade;
    glDeleteProgram(remade);
    return 0;
}

// Never a power of two, so that a target is always of one kind of size to a driver that builds its programs apart for
// pictures whose sides are powers of two: as the hub's camera moved to the first player, its light map's new size made
// every lit program be built again, 20 to 80 ms each on a software renderer that had kept none from an earlier run.
int RoundUpCapacity(int size) {
    constexpr int step = 64;
    int capacity = (size + step - 1) / step * step;
    while (std::has_single_bit(static_cast<unsigned>(capacity))) capacity += step;
    return capacity;
}

}  // namespace

GlProgram::GlProgram(std::string_view defines, std::string_view vertexSource, std::string_view fragmentSource,
                     std::initializer_list<Sampler> samplers)
    : name(glCreateProgram()) {
    Attach(name, GL_VERTEX_SHADER, defines, vertexSource);
    Attach(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
    glLinkProgram(name);
    // The shaders were let go of once attached: detached, they go with what the driver kept of their compiling.
    std::array<GLuint, 2> shaders{};
    GLsizei attached = 0;
    glGetAttachedShaders(name, static_cast<GLsizei>(shaders.size()), &attached, shaders.data());
    for (GLsizei i = 0; i < attached; ++i) glDetachShader(name, shaders[static_cast<size_t>(i)]);

    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 1024> report{};
        glGetProgramInfoLog(name, report.size(), nullptr, report.data());
        throw GraphicsError(std::string("The graphics driver could not link a shader: ") + report.data());
    }
    if (const GLuint remade = RemadeFromBinary(name)) {
        glDeleteProgram(name);
        name = remade;
    }

    Use();
    for (const auto& [sampler, unit] : samplers) glUniform1i(glGetUniformLocation(name, sampler), unit);
}

GlProgram::~GlProgram() { glDeleteProgram(name); }

void GlProgram::Use() const { glUseProgram(name); }

void GlProgram::Set(const char* uniform, float x, float y, float z, float w) const {
    glUniform4f(glGetUniformLocation(name, uniform), x, y, z, w);
}

GlTarget::~GlTarget() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

void GlTarget::Begin(int newWidth, int newHeight) {
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &texture);
        capacityWidth = capacityHeight = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (width > capacityWidth || height > capacityHeight) {
        capacityWidth = std::max(capacityWidth, RoundUpCapacity(width));
        capacityHeight = std::max(capacityHeight, RoundUpCapacity(height));
        BindTexture(0, false);
        ++storage;
        if (depth == Depth::Window) {
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(bgraLayout), capacityWidth, capacityHeight, 0, bgraLayout,
                         GL_UNSIGNED_BYTE, nullptr);
        } else {
            const bool deep = depth == Depth::TenBits;
            glTexImage2D(GL_TEXTURE_2D, 0, deep ? GL_RGB10_A2 : GL_RGBA8, capacityWidth, capacityHeight, 0, GL_RGBA,
                         deep ? GL_UNSIGNED_INT_2_10_10_10_REV : GL_UNSIGNED_BYTE, nullptr);
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    glViewport(0, 0, width, height);
}

void GlTarget::Write(int y, int rowWidth, int rows, const void* pixels) const {
    BindTexture(0, false);
    const bool window = depth == Depth::Window;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, rowWidth, rows, window ? bgraLayout : GL_RGBA,
                    depth == Depth::TenBits ? GL_UNSIGNED_INT_2_10_10_10_REV : GL_UNSIGNED_BYTE, pixels);
}

void GlTarget::BindTexture(int unit, bool smooth) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    SetGlSampling(smooth);
}

void SetGlSampling(bool smooth) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
