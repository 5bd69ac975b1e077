#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_objects.h"

struct CameraPass;
struct Color;
class RenderFrame;
class Texture;

// Paints frames through OpenGL ES 3. It needs a current context for as long as it lives.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();

    // Paints on the window's back buffer.
    void Draw(const RenderFrame& frame);
    // Paints off screen and reads the result into a texture of the screen's size.
    void Capture(const RenderFrame& frame, Texture& picture);
    // Whether each program has been drawn once, as `Draw` does ahead of its first use.
    bool WarmedUp() const { return warmedUp == warmUpSteps; }
    // Whether the last frame drawn brought the device a picture that it had not held.
    bool TookNewPictures() const { return texturesMade > 0; }
    // Where the renderer draws on the processor, a device made while this holds enlarges a canvas at a whole scale
    // itself; otherwise by the enlarging program, as on any other renderer, so that the two can be compared.
    static inline bool mayEnlargeOnProcessor = true;

private:
    // Where quads go: pixels of a framebuffer, and the part of the quads' plane that they show.
    struct Surface {
        unsigned framebuffer;
        Rect viewport;
        Rect view;
    };

    void Paint(const RenderFrame& frame, unsigned framebuffer);
    // A texture of words that the vertex shader fetches a frame's quads from, in rows of a fixed length.
    struct Table {
        int unit;
        bool wide;  // Texels of four words, else of one.
        unsigned texture = 0;
        int rows = 0;
    };

    void Upload(const DrawList& list);
    // The draws that paint a section's batches: a batch joins an earlier draw of the same picture, palette and shading
    // where nothing drawn in between reaches its pixels, so that every pixel is painted in the same order with fewer
    // draws. A software renderer sets every draw's pictures up anew, and the interface's slots alternate between
    // pages. `pixel` is the size of a pixel of the surface in the section's units; `onPixelGrid`, that the units are
    // the surface's pixels from its corner, where quads that only meet along the pixels' edges share no pixel.
    struct PlannedDraw {
        const DrawList::Batch* batch;
        DrawList::Shading shading;  // Of the program, which may be cheaper than the batch's.
        bool striped;
        bool whiteLit;  // A painted picture's quads, all white and wholly lit.
        uint32_t firstIndex;
        uint32_t indexCount;
    };
    // Which of a section's quads a plan takes: those whose mark, from the section's first quad, is `taken`.
    struct QuadFilter {
        const std::vector<uint8_t>& marks;
        uint32_t firstQuad;
        uint8_t taken;
        bool Takes(uint32_t quad) const { return marks[quad - firstQuad] == taken; }
    };
    // Gives where its draws lie in `draws`. The plan of a filter is not the section's own.
    std::pair<uint32_t, uint32_t> PlanDraws(const DrawList& list, DrawList::Section section, float pixel,
                                            bool onPixelGrid = false, const QuadFilter* filter = nullptr);
    // How far a draw's pixels reach past its bounds, which tells whether two draws may share a pixel.
    struct PixelReach;
    // The steps of a plan: each run of a batch's quads that share a program joined to a draw, and the indices of the
    // draws joined.
    void JoinRunsOf(const DrawList& list, const DrawList::Batch& batch, const PixelReach& reach,
                    const QuadFilter* filter);
    void JoinRun(const DrawList& list, const DrawList::Batch& batch, DrawList::Shading shading, bool striped,
                 uint32_t first, uint32_t count, const PixelReach& reach);
    void WriteJoinedDraws();
    // Before the sections about to be painted are planned, and after, when their indices go to the device.
    void ForgetPlannedDraws();
    void SendPlannedDraws();
    const GlProgram& ProgramOf(const DrawList::Batch& batch, DrawList::Shading shading, bool striped,
                               bool whiteLit) const;
    std::span<const PlannedDraw> DrawsOf(DrawList::Section section) const;
    static void Upload(Table& table, const void* words, size_t texels);
    // The light map of one pass is also the screen's canvases', which `overlay` then is.
    void PaintPass(const DrawList& list, const CameraPass& pass, unsigned framebuffer,
                   const DrawList::Section* overlay);
    // In the scissor's box, of the pass's boxes that read the map, which are apart: the sum starts from nothing in all
    // of them once it is cleared for the first.
    void SumLights(const DrawList& list, const CameraPass& pass, bool clear);
    // Only the masks where no quad that reads the map is lit.
    void PaintLightMap(const DrawList& list, const CameraPass& pass, bool lit, bool first);
    // The whole of a map that lit quads read all over, as the world's floor does, painted again only where a light
    // or a mask reaches in this frame or reached in the last.
    void PaintKeptLightMap(const DrawList& list, const CameraPass& pass);
    // Blending off, for the program that works the map out from the sum over the texels that the scissor leaves.
    void UseLightMapProgram(const CameraPass& pass);
    void DrawMasks(const DrawList& list, const CameraPass& pass);
    // Only the surface's viewport, unless the whole of its target may be.
    void PaintBackground(Color color, const Surface& surface, bool wholeTarget = false);
    void PaintSection(DrawList::Section section, const Surface& surface, const Rect& litArea);
    void PaintDraws(std::span<const PlannedDraw> planned, const Surface& surface, const Rect& litArea);
    const GlTarget& BlurCanvas(const CameraPass& pass);
    void BlurInto(GlTarget& target, const GlTarget& source, const CameraPass& pass, Vec2 direction);
    void Enlarge(const GlTarget& source, const CameraPass& pass, const Surface& screen);
    // A software renderer's window takes a copy of a picture of its own layout as a copy of memory, where a shader
    // that samples a picture costs it some nanoseconds a pixel: at a whole scale, the canvas is read back, enlarged
    // here, written on a picture and copied over the viewport.
    void EnlargeOnProcessor(const GlTarget& source, const CameraPass& pass, const Surface& screen);
    // Striped quads of the screen's canvases that lie over the enlarged canvas with nothing drawn between: the
    // enlarging paints them, blending each run's colour over the canvas's pixels in its shader, and paints the rest of
    // the screen as before, so that their pixels are painted once, not twice.
    void ChooseFolded(const DrawList& list, const std::vector<CameraPass>& passes, DrawList::Section overlay);
    bool Folded(uint32_t quad) const;
    void PaintFolded(const DrawList& list, const GlTarget& source, const CameraPass& pass, const Surface& screen);
    // The screen's canvases up to their last batch with striped quads, the hurt border's, which fades from frame to
    // frame, and what follows, which seldom changes: the interface's panels, slots and texts.
    static std::pair<DrawList::Section, DrawList::Section> SplitOverlay(const DrawList& list,
                                                                        DrawList::Section overlay);
    // Once what follows has stood a frame unchanged, it is painted on a picture of the screen's size, which is then
    // laid over the screen in its place, under the tiles that its quads reach, until it changes: a pixel of the
    // picture is painted once, not once for each quad over it. Lit and masked quads read the light map, which changes
    // under them: they are drawn as they are, after the picture, with the quads after them that reach their pixels.
    // Plans the draws of both, before the frame's indices are sent.
    void PlanKeptOverlay(const DrawList& list, DrawList::Section kept);
    // Paints the picture where it is due.
    void KeepOverlay(const DrawList& list);
    // What follows the border: its picture and the quads drawn as they are where it is kept, else its quads.
    void PaintKeptOverlay(DrawList::Section kept, const Surface& screen);

    // Draws the programs, one a call, as they are drawn in a pass, so that the graphics driver makes ready what each
    // needs before the pass that first draws it. Does nothing once all are ready; false where it did nothing.
    bool WarmUpNext(const RenderFrame& frame);
    // Takes the copy of one picture expected to be drawn that the device does not hold, whose pixels are at hand.
    void TakeNextExpected();

    void BindTexture(int unit, const Texture& texture);
    // Paints a painted picture into its copy, which is bound.
    void PaintPicture(const Texture& picture);
    // Where the device holds a batch's picture in part, takes the pieces of the bands of rows that its quads show.
    void HoldRowsOf(const DrawList& list, const DrawList::Batch& batch);
    static void Select(const Surface& surface);
    void Cover() const;

    // Keeps a painted picture as the number of each pixel's colour, where it holds few, reading it back from the
    // framebuffer that it is bound to; false where it holds more.
    bool KeepColourNumbers(const Texture& picture);

    static constexpr size_t warmUpSteps = 16;

    std::array<GlProgram, 4> quadPrograms;  // By DrawList::Shading.
    GlProgram paintedProgram;               // Lights painted pictures, whose colour is premultiplied.
    GlProgram whiteLitProgram;              // And only lights them, where their quads are white and wholly lit.
    GlProgram numberedProgram;              // Lights those kept as the numbers of their colours.
    GlProgram stripedProgram;               // Paints striped quads from their stripes' colours.
    GlProgram foldedProgram;                // And over the enlarged canvas, without blending.
    GlProgram lightProgram;
    GlProgram maskProgram;
    GlProgram fillProgram;
    GlProgram lightMapProgram;
    GlProgram enlargeProgram;
    GlProgram enlargeWholeProgram;
    GlProgram blurProgram;
    GlProgram keptProgram;

    GlTarget lightSum{GlTarget::Depth::TenBits};
    GlTarget lightMap;
    // What the light map holds from the frame before, where the kept map was painted last. Where no light reaches, the
    // map is the ambient light and the vignette alone, which stay as they were while the map keeps its size: such
    // tiles are left as they are.
    struct KeptLightMap {
        static constexpr int tile = 16;  // Texels on a side: four of the software rasterizer's blocks.
        bool valid = false;
        int width = 0;
        int height = 0;
        std::array<float, 4> ambient{};  // And the vignette.
        unsigned storage = 0;
        std::vector<uint8_t> reached;   // By tile, row by row: whether a light or a mask reached it.
        std::vector<uint8_t> painting;  // This frame's tiles to paint, kept for its room.
    } kept;
    GlTarget canvas;
    // Whether the canvas is enlarged by EnlargeOnProcessor where it is enlarged at a whole scale.
    bool enlargesOnProcessor = false;
    GlTarget enlarged{GlTarget::Depth::Window};  // A band of the viewport's rows.
    std::vector<uint32_t> canvasPixels;          // Its rows of the canvas, read back.
    std::vector<uint32_t> enlargedRows;
    std::vector<std::pair<int, int>> enlargedColumns;  // Each canvas column that the viewport shows, and how often.
    std::array<GlTarget, 2> blurred;
    GlTarget capture;

    unsigned quadLayout = 0;
    unsigned emptyLayout = 0;
    unsigned indexBuffer = 0;
    unsigned drawLayout = 0;  // Its indices are the frame's draws'.
    unsigned drawIndexBuffer = 0;
    std::vector<uint32_t> drawIndices;
    std::vector<PlannedDraw> draws;
    // Where each section's draws lie in `draws`: its first batch, and the first draw and the end.
    std::vector<std::array<uint32_t, 3>> plannedSections;
    struct Joined {
        const DrawList::Batch* batch;
        DrawList::Shading shading;
        bool striped;
        bool whiteLit;
        Rect bounds;
        std::vector<std::pair<uint32_t, uint32_t>> runs;  // The first quad of each, and how many.
    };
    std::vector<Joined> joined;  // Of the section being planned; the first `joinedCount` are in use.
    size_t joinedCount = 0;
    size_t indexedQuads = 0;
    int texturesMade = 0;         // In this frame's paint.
    bool takingAhead = false;     // A picture in a frame that takes no other, ahead of its first draw.
    size_t warmedUp = 0;          // Programs drawn ahead of their first use, of warmUpSteps.
    std::array<Table, 5> tables;  // The entries, their blocks, the looks, the styles and the loose quads of DrawList.
    std::vector<uint64_t> bandsWanted;  // For HoldRowsOf, by band.
    DrawList pictureQuads;              // What a painted picture is painted from.
    // Of this frame's screen canvases, in order, and the pass whose enlarging paints them.
    struct FoldedQuad {
        uint32_t quad;
        const Texture* picture;
    };
    std::vector<FoldedQuad> folded;
    const CameraPass* foldedOver = nullptr;
    const DrawList* foldedList = nullptr;
    struct KeptOverlay {
        GlTarget picture;
        uint64_t shown = 0;          // The fingerprint of what the picture holds; 0 while it holds nothing.
        uint64_t last = 0;           // The last frame's.
        bool laid = false;           // This frame.
        bool due = false;            // To be painted this frame.
        uint64_t print = 0;          // This frame's.
        std::vector<uint8_t> drawn;  // 1 for each quad drawn as it is, from the section's first.
        std::pair<uint32_t, uint32_t> keptDraws, drawnDraws;
        unsigned layout = 0;
        unsigned buffer = 0;
        std::vector<float> points;  // Two triangles for each rectangle of tiles that it is laid over, in pixels.
    } keptOverlay;
};
