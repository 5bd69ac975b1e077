#pragma once

#include <string_view>

// The sources of all shaders. They are kept short and free of branches, because a software rasteriser runs every line
// for every pixel. All of them put out premultiplied colour.
namespace shaders {

// Put before every shader. Textures hold 0 to 1, so light is stored as a share of these.
inline constexpr std::string_view preamble = R"(#version 300 es
precision highp float;
precision highp int;
const float brightestLight = 2.0;
const float greatestLightSum = 8.0;
)";

// Places the corners of the draw list's quads, which it fetches by the vertex's number, four to a quad: the quad's
// entry (two texels in the order of DrawList::UprightEntry or three in that of DrawList::Entry, found through its run's
// two words of DrawList::Block), its look word and the style that names (two texels in the order of DrawList::Style),
// or a loose quad's corners (seven texels in the order of DrawList::LooseQuad). A transform is (origin, scale); LIT,
// RECOLORED and FULL add shading levels; PAINTED lights a painted picture (WHITE_LIT under white quads wholly lit,
// NUMBERED where it holds the numbers of its colours in the palette, half a byte each);
// STRIPED finishes a striped quad's colours; FOLDED also finds where the enlarging reads the canvas under each corner.
inline constexpr std::string_view quadVertex = R"(
uniform highp usampler2D entries;
uniform highp usampler2D blocks;
uniform highp usampler2D looks;
uniform highp usampler2D styles;
uniform highp usampler2D looseQuads;
uniform vec4 toSurface;
uniform vec4 toLightMap;
uniform vec4 texelSize;  // Of the picture and of the palette.

out vec2 vUv;
out vec4 vColor;
flat out vec4 vSwitches;  // Lit, coverage (0 when additive), masked, palette row.
#ifdef LIT
out vec2 vLightUv;
#endif
#ifdef RECOLORED
flat out vec4 vFlash;
#endif
#ifdef FULL
flat out vec4 vOutline;
flat out vec4 vOutline2;
flat out vec4 vErosion;  // Dissolved share, the turns at which the filled part starts and ends, and ring only.
flat out vec4 vRegion;
#endif
#ifdef STRIPED
uniform sampler2D picture;
const int mostStripes = 10;
const int widestStriped = 128;
// Each stripe's finished colour in the bytes that the target keeps of it, four to a word.
flat out uvec4 vStripes[3];
// Where the stripes after the first start, in texels across, then the picture's size across.
flat out vec4 vStripeFrom[3];
out float vAcross;  // The picture's coordinate across the stripes, as vUv's.
#endif
#ifdef FOLDED
uniform vec4 enlarged;     // The canvas's texels that the surface shows, from its lowest corner, and how many.
uniform vec4 canvasTexel;  // The size of one, in the canvas's coordinates.
out vec2 vCanvas;
#endif

// A table's texels are counted from its start along its rows.
uvec4 Fetch(highp usampler2D table, int texel) {
    int rowLength = textureSize(table, 0).x;
    return texelFetch(table, ivec2(texel % rowLength, texel / rowLength), 0);
}

// Four bytes that stand for 0 to 1, lowest first.
vec4 Shares(uint word) { return vec4(uvec4(word, word >> 8, word >> 16, word >> 24) & 255u) / 255.0; }

// Four halves of two words, lowest first.
vec4 Halves(uvec2 words) { return vec4(uvec4(words.x, words.x >> 16, words.y, words.y >> 16) & 65535u); }

// The two signed halves of a word, lowest first.
vec2 SignedHalves(uint word) { return vec2(int(word << 16) >> 16, int(word) >> 16); }

// How many bits of a word are set.
int Ones(uint bits) {
    bits -= (bits >> 1) & 0x55555555u;
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
    return int((bits * 0x01010101u) >> 24);
}

void main() {
    int quad = gl_VertexID / 4;
    int corner = gl_VertexID % 4;
    uint look = Fetch(looks, quad).x;
    // The quad's entry lies two texels past the one before it in its run, three past one that is turned.
    uint place = uint(quad % 32);
    uint turnedOnes = Fetch(blocks, quad / 32 * 2 + 1).x;
    int at = int(Fetch(blocks, quad / 32 * 2).x) + 2 * int(place) + Ones(turnedOnes & ((1u << place) - 1u));
    bool turned = ((turnedOnes >> place) & 1u) != 0u;
    uvec4 edges = Fetch(entries, at);  // The first corner, and across or the size.
    uvec4 rise = Fetch(entries, at + 1);  // Up and the lowest texel, or the texels and the colour.
    uvec4 rest = Fetch(entries, turned ? at + 2 : at + 1);  // The highest texel and the colour.
    vec2 first = uintBitsToFloat(edges.xy);
    vec2 size = uintBitsToFloat(edges.zw);
    vec2 second = first + (turned ? size : vec2(size.x, 0.0));
    vec2 up = turned ? uintBitsToFloat(rise.xy) : vec2(0.0, size.y);
    vec2 low = turned ? uintBitsToFloat(rise.zw) : SignedHalves(rise.x);
    vec2 high = turned ? uintBitsToFloat(rest.xy) : SignedHalves(rise.y);
    vec2 position = corner == 0 ? first : corner == 1 ? second : corner == 2 ? second + up : first + up;
    vec2 texel = vec2(corner == 1 || corner == 2 ? high.x : low.x, corner < 2 ? high.y : low.y);
    vec4 color = Halves(rest.zw);
    uint styleAt = look;
    if (look >= 0x80000000u) {
        int loose = int(look - 0x80000000u) * 7;
        uvec4 point = Fetch(looseQuads, loose + corner);
        uvec4 colors = Fetch(looseQuads, loose + 4 + corner / 2);
        position = uintBitsToFloat(point.xy);
        texel = uintBitsToFloat(point.zw);
        color = Halves(corner % 2 == 0 ? colors.xy : colors.zw);
        styleAt = Fetch(looseQuads, loose + 6).x;
    }
    uvec4 style = Fetch(styles, int(styleAt) * 2);
    uvec4 styleRest = Fetch(styles, int(styleAt) * 2 + 1);

    gl_Position = vec4((position - toSurface.xy) * toSurface.zw - 1.0, 0.0, 1.0);
#ifdef NUMBERED
    // Where it reads the picture's numbers by their texel.
    vUv = texel;
#else
    vUv = texel * texelSize.xy;
#endif
    vColor = color / 4096.0;
    vec4 switches = Shares(style.x);
    vSwitches = vec4(switches.x, 1.0 - switches.y, switches.z, (float(style.x >> 24) + 0.5) * texelSize.w);
#ifdef LIT
    vLightUv = (position - toLightMap.xy) * toLightMap.zw;
#endif
#ifdef RECOLORED
    vFlash = Shares(style.y);
#endif
#ifdef FULL
    vOutline = Shares(style.z);
    vOutline2 = Shares(style.w);
    vErosion = Shares(styleRest.x);
    vRegion = (styleRest.w & 255u) != 0u ? vec4(low, high) : Halves(styleRest.yz);
#endif
#ifdef STRIPED
    // A striped quad's texels are read along one line across it, and each run of one colour is finished as the quad
    // shader finishes a pixel of it, so that its pixels only pick theirs.
    bool byRows = ((styleRest.w >> 8) & 255u) == 2u;
    vec2 least = min(low, high), most = max(low, high);
    int line = int(byRows ? least.x : least.y);
    int lowest = int(floor(byRows ? least.y : least.x)), beyond = int(ceil(byRows ? most.y : most.x));
    vec4 stripes[mostStripes];
    float from[mostStripes];
    int count = 0;
    vec4 last = vec4(-1.0);
    for (int at = lowest; at < beyond && at < lowest + widestStriped; ++at) {
        vec4 texel = texelFetch(picture, byRows ? ivec2(line, at) : ivec2(at, line), 0);
        if (texel != last && count < mostStripes) {
            stripes[count] = texel;
            from[count] = float(at);
            ++count;
            last = texel;
        }
    }
    vec4 tint = color / 4096.0;
    float coverage = 1.0 - switches.y;
    uint finished[mostStripes];
    for (int i = 0; i < mostStripes; ++i) {
        vec4 pixel = stripes[max(min(i, count - 1), 0)];
        pixel.rgb *= tint.rgb;
        float opacity = min(tint.a, 1.0);
        opacity *= pixel.a;
        // A target of bytes keeps 255 times a share, rounded to the nearest and an even one from a half.
        uvec4 kept = uvec4(roundEven(vec4(min(pixel.rgb, 1.0) * opacity, opacity * coverage) * 255.0));
        finished[i] = kept.r | kept.g << 8 | kept.b << 16 | kept.a << 24;
        // Never reached.
        from[i] = i < count ? from[i] : 3.0e38;
    }
    vStripes[0] = uvec4(finished[0], finished[1], finished[2], finished[3]);
    vStripes[1] = uvec4(finished[4], finished[5], finished[6], finished[7]);
    vStripes[2] = uvec4(finished[8], finished[9], 0u, 0u);
    vec2 pictureSize = vec2(textureSize(picture, 0));
    vStripeFrom[0] = vec4(from[1], from[2], from[3], from[4]);
    vStripeFrom[1] = vec4(from[5], from[6], from[7], from[8]);
    vStripeFrom[2] = vec4(from[9], 0.0, 0.0, byRows ? pictureSize.y : pictureSize.x);
    vec2 uv = texel * texelSize.xy;
    vAcross = byRows ? uv.y : uv.x;
#endif
#ifdef FOLDED
    vCanvas = (enlarged.xy + (gl_Position.xy * 0.5 + 0.5) * enlarged.zw) * canvasTexel.xy;
#endif
}
)";

inline constexpr std::string_view quadFragment = R"(
uniform sampler2D picture;
uniform sampler2D palette;
uniform sampler2D lightMap;
uniform vec4 texelSize;

in vec2 vUv;
in vec4 vColor;
flat in vec4 vSwitches;
#ifdef LIT
in vec2 vLightUv;
#endif
#ifdef RECOLORED
flat in vec4 vFlash;
#endif
#ifdef FULL
flat in vec4 vOutline;
flat in vec4 vOutline2;
flat in vec4 vErosion;
flat in vec4 vRegion;

// Outlines look past the sprite's edge, where its neighbours in the atlas lie.
float Inside(vec2 texel) {
    vec2 within = step(vRegion.xy, texel) * step(texel, vRegion.zw);
    return within.x * within.y;
}

// A texel's centre is a whole number and a half, so it is fetched whole, without the sampler's sums. One outside the
// picture is outside the region too.
float Solid(vec2 texel) { return Inside(texel) * step(0.5, texelFetch(picture, ivec2(texel), 0).a); }

float SolidAround(vec2 texel, vec2 arm) {
    vec2 turned = vec2(-arm.y, arm.x);
    return Solid(texel + arm) + Solid(texel - arm) + Solid(texel + turned) + Solid(texel - turned);
}

float Noise(vec2 cell) { return fract(dot(cell, cell.yx * vec2(0.3183, 0.1371) + vec2(0.7549, 0.5698))); }

// What dissolving and filling leave of a pixel. Pixels go in clumps, with ragged edges.
float Remaining(vec2 texel) {
    vec2 cell = floor(texel - vRegion.xy);
    float endurance = 0.65 * Noise(floor(cell / 3.0) + 7.0) + 0.35 * Noise(cell);
    vec2 spoke = texel - 0.5 * (vRegion.xy + vRegion.zw);
    float turn = fract(atan(spoke.x, 0.001 - spoke.y) / 6.2831853);
    return float(endurance >= vErosion.x && turn >= vErosion.y && (turn < vErosion.z || vErosion.z == 1.0));
}
#endif

out vec4 result;

#ifdef WHITE_LIT
// A painted picture under white quads, wholly lit, not masked: what the rest works out, without the sums that leave it
// as it is.
void main() {
    vec4 pixel = texture(picture, vUv);
    vec3 light = texture(lightMap, vLightUv).rgb * brightestLight;
    pixel.rgb = pixel.rgb * light + max(light - 1.0, 0.0) * (0.1 * pixel.a);
    result = vec4(min(pixel.rgb, pixel.a), pixel.a);
}
#else
void main() {
#ifdef NUMBERED
    // The number of the pixel's colour in the palette's first row, two pixels to a byte, the left in its low half.
    // As a sampler finds the nearest texel.
    ivec2 texel = ivec2(floor(vUv));
    uint pair = uint(texelFetch(picture, ivec2(texel.x >> 1, texel.y), 0).r * 255.0 + 0.5);
    vec4 pixel = texelFetch(palette, ivec2((pair >> (4 * (texel.x & 1))) & 15u, 0), 0);
#else
    vec4 pixel = texture(picture, vUv);
#endif
#ifdef RECOLORED
    vec4 swapped = texture(palette, vec2((pixel.r * 255.0 + 0.5) * texelSize.z, vSwitches.w));
    pixel = abs(pixel.a * 255.0 - 254.0) < 0.5 ? swapped : pixel;
#endif
    pixel.rgb *= vColor.rgb;
    float opacity = min(vColor.a, 1.0);
#ifdef LIT
    vec4 lighting = texture(lightMap, vLightUv);
    vec3 light = mix(vec3(1.0), lighting.rgb * brightestLight, vSwitches.x);
    // Light beyond white also hazes the air a little, so that it shows on the darkest floor. A painted picture's colour
    // is premultiplied by the opacity of its pixels already, and so is the haze over it.
#ifdef PAINTED
    pixel.rgb = pixel.rgb * light + max(light - 1.0, 0.0) * (0.1 * pixel.a);
#else
    pixel.rgb = pixel.rgb * light + max(light - 1.0, 0.0) * 0.1;
#endif
    opacity *= mix(1.0, lighting.a, vSwitches.z);
#endif
#ifdef RECOLORED
    pixel.rgb = mix(pixel.rgb, vFlash.rgb, vFlash.a);
#endif
#ifdef FULL
    vec2 texel = floor(vUv / texelSize.xy) + 0.5;
    pixel.a *= Inside(texel);
    float outer = SolidAround(texel, vec2(1.0, 1.0)) + SolidAround(texel, vec2(2.0, 0.0));
    vec4 ring = SolidAround(texel, vec2(1.0, 0.0)) > 0.0 ? vOutline : vOutline2 * min(outer, 1.0);
    float own = pixel.a;
    pixel = own < 0.5 && ring.a > own ? ring : pixel;
    // A ring alone leaves the picture's own pixels to what is drawn beneath.
    pixel.a *= vErosion.w > 0.5 && own >= 0.5 ? 0.0 : 1.0;
    opacity *= Remaining(texel);
#endif
#ifdef PAINTED
    result = vec4(min(pixel.rgb, pixel.a) * opacity, pixel.a * opacity * vSwitches.y);
#else
    opacity *= pixel.a;
    result = vec4(min(pixel.rgb, 1.0) * opacity, opacity * vSwitches.y);
#endif
}
#endif
)";

// A striped quad: the stripe that the pixel's texel lies in, as a sampler would find the texel, gives its colour.
// FOLDED puts it over the canvas's pixel as the enlarging shows it, as the target blends a premultiplied colour.
inline constexpr std::string_view stripedFragment = R"(
flat in uvec4 vStripes[3];
flat in vec4 vStripeFrom[3];
in float vAcross;
#ifdef FOLDED
uniform sampler2D canvas;
in vec2 vCanvas;
#endif
out vec4 result;

void main() {
    float at = vAcross * vStripeFrom[2].w;
    uint pixel = vStripes[0].x;
    pixel = at >= vStripeFrom[0].x ? vStripes[0].y : pixel;
    pixel = at >= vStripeFrom[0].y ? vStripes[0].z : pixel;
    pixel = at >= vStripeFrom[0].z ? vStripes[0].w : pixel;
    pixel = at >= vStripeFrom[0].w ? vStripes[1].x : pixel;
    pixel = at >= vStripeFrom[1].x ? vStripes[1].y : pixel;
    pixel = at >= vStripeFrom[1].y ? vStripes[1].z : pixel;
    pixel = at >= vStripeFrom[1].z ? vStripes[1].w : pixel;
    pixel = at >= vStripeFrom[1].w ? vStripes[2].x : pixel;
    pixel = at >= vStripeFrom[2].x ? vStripes[2].y : pixel;
#ifdef FOLDED
    // As the target would blend it over the canvas's opaque pixel. A software renderer works this out in bytes, and
    // may come out one in 255 below its blending's sum.
    vec4 stripe = vec4(uvec4(pixel, pixel >> 8, pixel >> 16, pixel >> 24) & 255u) / 255.0;
    result = vec4(stripe.rgb + texture(canvas, vCanvas).rgb * (1.0 - stripe.a), 1.0);
#else
    result = vec4(uvec4(pixel, pixel >> 8, pixel >> 16, pixel >> 24) & 255u) / 255.0;
#endif
}
)";

// What one light adds to the sum of lights: a bright core inside a long, soft skirt.
inline constexpr std::string_view lightFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 result;

void main() {
    float distance2 = dot(vUv, vUv);
    float skirt = max(1.0 - distance2, 0.0);
    float falloff = skirt * skirt / (1.0 + 3.0 * distance2);
    result = vec4(vColor.rgb * (falloff / greatestLightSum), 0.0);
}
)";

// Masks live in the light map's alpha channel.
inline constexpr std::string_view maskFragment = R"(
uniform sampler2D picture;
in vec2 vUv;
out vec4 result;

void main() { result = vec4(0.0, 0.0, 0.0, step(0.5, texture(picture, vUv).a)); }
)";

// Covers the viewport with one triangle; vPoint runs over the rectangle `source`.
inline constexpr std::string_view coverVertex = R"(
uniform vec4 source;
out vec2 vPoint;

void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    vPoint = source.xy + corner * source.zw;
}
)";

inline constexpr std::string_view fillFragment = R"(
uniform vec4 color;
out vec4 result;

void main() { result = vec4(color.rgb * color.a, color.a); }
)";

// Makes the light map. The sum of lights levels off as a whole, not channel by channel, so that a crowd of flames stays
// orange. The vignette takes more red than blue, so the edges turn cool against the warm lights.
inline constexpr std::string_view lightMapFragment = R"(
uniform sampler2D lightSum;
uniform vec4 ambient;  // The colour, and the strength of the vignette.
in vec2 vPoint;
out vec4 result;

void main() {
    float edge = smoothstep(0.2, 2.0, dot(vPoint, vPoint)) * ambient.a;
    vec3 base = ambient.rgb * (1.0 - edge * vec3(1.3, 1.2, 0.8));

    vec3 sum = texelFetch(lightSum, ivec2(gl_FragCoord.xy), 0).rgb * greatestLightSum;
    float strength = max(max(sum.r, sum.g), max(sum.b, 0.001));
    vec3 glow = sum * ((1.0 - exp2(-0.65 * strength)) / strength);
    result = vec4((base + glow * max(1.8 - base, 0.25)) / brightestLight, 0.0);
}
)";

// Enlarges the canvas, blending only the one screen pixel that straddles the border of two of its pixels.
inline constexpr std::string_view enlargeFragment = R"(
uniform sampler2D picture;
uniform vec4 texelSize;  // And, third, the screen pixels to one of the picture's.
in vec2 vPoint;
out vec4 result;

void main() {
    vec2 border = floor(vPoint + 0.5);
    vec2 point = border + clamp((vPoint - border) * texelSize.z, -0.5, 0.5);
    result = vec4(texture(picture, point * texelSize.xy).rgb, 1.0);
}
)";

// Covers the viewport with a rectangle of two triangles; vUv runs over the rectangle `source` of a picture whose texels
// are `texelSize` big.
inline constexpr std::string_view rectangleVertex = R"(
uniform vec4 source;
uniform vec4 texelSize;
out vec2 vUv;

void main() {
    const vec2 corners[6] =
        vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
    vec2 corner = corners[gl_VertexID];
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    vUv = (source.xy + corner * source.zw) * texelSize.xy;
}
)";

// Enlarges the canvas by a whole number of screen pixels to each of its own, as they are: the nearest texel of a screen
// pixel's centre is the one that it lies in. The driver samples at a place that it interpolates faster than it fetches
// a texel by its number worked out for each pixel.
inline constexpr std::string_view enlargeWholeFragment = R"(
uniform sampler2D picture;
in vec2 vUv;
out vec4 result;

void main() { result = vec4(texture(picture, vUv).rgb, 1.0); }
)";

// Lays a picture of the screen's size over the screen, pixel for pixel, in the rectangles that `point` gives in pixels.
inline constexpr std::string_view keptVertex = R"(
layout(location = 0) in vec2 point;
uniform vec4 toSurface;
uniform vec4 texelSize;
out vec2 vUv;

void main() {
    gl_Position = vec4((point - toSurface.xy) * toSurface.zw - 1.0, 0.0, 1.0);
    vUv = point * texelSize.xy;
}
)";

// The picture's colour is premultiplied already, as the quads put it out.
inline constexpr std::string_view keptFragment = R"(
uniform sampler2D picture;
in vec2 vUv;
out vec4 result;

void main() { result = texture(picture, vUv); }
)";

// One direction of a Gaussian blur.
inline constexpr std::string_view blurFragment = R"(
uniform sampler2D picture;
uniform vec4 texelSize;  // And the size of the part in use.
uniform vec4 stride;
in vec2 vPoint;
out vec4 result;

vec3 Tap(float steps) {
    return texture(picture, clamp(vPoint + stride.xy * steps, vec2(0.5), texelSize.zw - 0.5) * texelSize.xy).rgb;
}

void main() {
    vec3 sum = Tap(0.0) * 0.2042 + (Tap(1.0) + Tap(-1.0)) * 0.1802 + (Tap(2.0) + Tap(-2.0)) * 0.1238 +
               (Tap(3.0) + Tap(-3.0)) * 0.0663 + (Tap(4.0) + Tap(-4.0)) * 0.0276;
    result = vec4(sum, 1.0);
}
)";

}  // namespace shaders
