#pragma once

#include <initializer_list>
#include <string_view>

// A linked pair of shaders.
class GlProgram {
public:
    // The texture unit that a sampler of the shaders reads.
    struct Sampler {
        const char* name;
        int unit;
    };

    // `defines` is put before both sources. Throws GraphicsError if they do not compile.
    GlProgram(std::string_view defines, std::string_view vertexSource, std::string_view fragmentSource,
              std::initializer_list<Sampler> samplers);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    // Sets a vec4 of the program in use. One that the shaders do not need is passed over.
    void Set(const char* uniform, float x, float y, float z = 0, float w = 0) const;

private:
    unsigned name;
};

// A texture to draw on. Its memory only ever grows, so a zooming camera does not reallocate it each frame.
class GlTarget {
public:
    // Window: eight bits a channel in the order of a software renderer's window, which a copy to the window then takes
    // as it is, where any other order is converted pixel by pixel.
    enum class Depth { EightBits, TenBits, Window };

    GlTarget(Depth depth = Depth::EightBits) : depth(depth) {}
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Sends drawing to the bottom left corner of the texture, that many pixels of it.
    void Begin(int newWidth, int newHeight);
    void BindTexture(int unit, bool smooth) const;
    // Rows of pixels of its own layout, four bytes each, from row `y` up; the texture is bound to the first unit.
    void Write(int y, int rowWidth, int rows, const void* pixels) const;

    unsigned Framebuffer() const { return framebuffer; }
    float Width() const { return static_cast<float>(width); }
    float Height() const { return static_cast<float>(height); }
    // The size of one pixel in texture coordinates.
    float TexelWidth() const { return 1 / static_cast<float>(capacityWidth); }
    float TexelHeight() const { return 1 / static_cast<float>(capacityHeight); }
    // Changes whenever the texture is made anew, which leaves its pixels undefined.
    unsigned Storage() const { return storage; }

private:
    Depth depth;
    unsigned framebuffer = 0;
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    int capacityWidth = 1;
    int capacityHeight = 1;
    unsigned storage = 0;
};

// Sets how the bound texture is sampled, and clamps it to its edges.
void SetGlSampling(bool smooth);
