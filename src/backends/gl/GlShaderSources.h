/*
 * Supplies the GLSL text for three drawing jobs: the sky, lit instanced meshes and instanced
 * quads. The sky rebuilds a view ray per pixel from the camera's axes, while meshes and quads are
 * projected by uViewProj and measure their distance to uCameraPos for fog. Those two share one
 * smoothstep fog curve, so with equal fog uniforms and uFogAmount at 1 a mesh and a quad at one
 * distance fade alike. Attribute locations are fixed in the text, so the buffer layouts must
 * follow them, and each fragment input must keep the name and type its vertex stage writes.
 */
#pragma once

namespace sleigh {

/// Sources of the renderer's programs, without their first line: `GlProgram` puts the `#version` line (and,
/// for GLSL ES 3.00, the default precision) in front, so one text serves desktop GL and WebGL2. Use nothing
/// that GLSL ES 3.00 lacks.
struct GlShaderSources {
    /// Full-screen triangle: a sky gradient from the horizon haze up to the zenith, three ranges of far
    /// mountains on the horizon (paler and bluer with distance), and below it a hazy valley that darkens
    /// towards the ground colour, so the white course stands out against what lies beneath it.
    static constexpr const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";
    /// The skylines' heights are read from a table made once (GlRenderer's ridge texture), in units of
    /// this many radians above the horizon: a lookup costs a software rasteriser far less per pixel than
    /// the sines that make it.
    static constexpr float kRidgeScale = 0.12f;
    // The ray is rebuilt from the camera's axes, which must be in world space, so dir.y is the
    // sine of the elevation; the gradient reaches uTop at 1/3. The angle becomes a table
    // coordinate from 0 to 1: looking along +z reads 0.5, along +x 0.75. The literal 0.12 must
    // equal kRidgeScale, since this string can't read the constant; a stored 0.5 puts a skyline at
    // 0.06. Ranges are painted r, g, b, so nearer ones cover farther ones, and the valley goes
    // last because a range also fills everything below its top. Whole multiples of angle in swell
    // avoid a seam behind -z.
    static constexpr const char* kSkyFragment = R"(in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uMountain;
uniform sampler2D uRidges;  // the three skylines' heights by compass angle (see kRidgeScale)
out vec4 fragColor;

// A range of mountains painted over the sky: its colour thins into the haze near its foot.
vec3 Range(vec3 below, float up, float top, vec3 tint, float edge) {
    float inside = 1.0 - smoothstep(-edge, edge, up - top);
    vec3 shaded = mix(uHorizon, tint, 0.55 + 0.45 * clamp(up / max(top, 1e-4), 0.0, 1.0));
    return mix(below, shaded, inside);
}

void main() {
    vec3 dir = normalize(uForward + vNdc.x * uTanHalf.x * uRight + vNdc.y * uTanHalf.y * uUp);
    float up = dir.y;
    vec3 color = mix(uHorizon, uTop, pow(clamp(up * 3.0, 0.0, 1.0), 0.6));
    float angle = atan(dir.x, dir.z);
    float edge = max(fwidth(up), 1e-4);
    vec3 tops = texture(uRidges, vec2(angle * 0.15915494 + 0.5, 0.5)).rgb * 0.12;
    color = Range(color, up, tops.r, mix(uMountain, uHorizon, 0.62), edge);
    color = Range(color, up, tops.g, mix(uMountain, uHorizon, 0.36), edge);
    color = Range(color, up, tops.b, mix(uMountain, uHorizon, 0.08), edge);
    // Below the horizon: haze that thins into the valley floor far beneath the course, deepening all the
    // way down, with long soft swells of the land so it never reads as one flat colour.
    float down = clamp(-up, 0.0, 1.0);
    vec3 valley = mix(mix(uHorizon, uGround, 0.35), uGround * 0.72, smoothstep(0.0, 0.95, down));
    float swell = sin(angle * 7.0 + down * 18.0) * sin(angle * 3.0 - down * 9.0 + 1.3);
    valley *= 1.0 + 0.07 * swell * smoothstep(0.0, 0.2, down);
    color = mix(color, valley, smoothstep(0.0, 0.015, -up));
    fragColor = vec4(color, 1.0);
}
)";

    /// Lit, instanced meshes (the instance's colours times the mesh's own vertex colours): the authored shade
    /// ramp from the dim colour (faces away from the light) to the base colour, lit by the sun's light on
    /// faces turned to it and the sky's blue shade on faces turned away, then distance fog into the haze.
    static constexpr const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iDim;
layout(location = 8) in vec3 aColor;
layout(location = 9) in vec3 aDim;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec3 vNormal;
out vec3 vColor;
out vec3 vDim;
out float vDistance;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix keeps normals perpendicular under non-uniform scale (same direction as the
    // inverse transpose, up to the sign of the determinant).
    vec3 c0 = iModel0.xyz, c1 = iModel1.xyz, c2 = iModel2.xyz;
    mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float handedness = sign(dot(c0, cross(c1, c2)));
    vNormal = cofactor * aNormal * handedness;
    vColor = iColor.rgb * aColor;
    vDim = iDim.rgb * aDim;
    vDistance = distance(world.xyz, uCameraPos);
    gl_Position = uViewProj * world;
}
)";
    // uToLight must be a unit vector in world space. The normal is normalised here because the
    // cofactor matrix changes its length and interpolation shortens it. A dot product of 0.15 or
    // less gives no sun and 0.85 or more gives full sun; 0.5 gives 0.5, so albedo lies 0.675 of
    // the way from vDim to vColor. An unlit face still keeps 0.35 of that way. Colour is capped at
    // 1 before fog, or an overbright face would show through the haze. With a fog range of 100 to
    // 300, distance 150 gives 0.25, eased to about 0.16. The 1e-3 floor prevents division by zero
    // when both ends coincide.
    static constexpr const char* kMeshFragment = R"(in vec3 vNormal;
in vec3 vColor;
in vec3 vDim;
in float vDistance;
uniform vec3 uToLight;
uniform vec3 uSunColor;
uniform vec3 uShade;
uniform vec3 uLit;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    // How much of the sun a face takes: none from grazing on, all when it faces the sun. The window is
    // narrow so a slope's angle shows as a plain change of shade.
    float sun = clamp((dot(n, uToLight) - 0.15) / 0.7, 0.0, 1.0);
    sun = sun * sun * (3.0 - 2.0 * sun);
    vec3 albedo = mix(vDim, vColor, 0.35 + 0.65 * sun);
    // Faces turned away still take the blue sky light; faces turned down a little less of it.
    vec3 light = mix(uShade, uLit * uSunColor, sun) * (0.86 + 0.14 * clamp(n.y * 0.5 + 0.5, 0.0, 1.0));
    vec3 color = min(albedo * light, vec3(1.0));
    float fog = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog)), 1.0);
}
)";

    /// Instanced quads: UI rectangles, discs and sprite pictures, glyphs, particles and world text. The
    /// fragment program is built twice: plain, and with kWithPictures in front for the sprite pictures
    /// (coin and icons). A software rasteriser runs every branch of a shader for every pixel, so quads
    /// that need no picture are drawn by the plain one, which lacks their code.
    static constexpr const char* kWithPictures = "#define WITH_PICTURES\n";
    // Each instance is a parallelogram: iOrigin is the corner where aCorner is (0, 0), and the
    // axes are whole edges, not half extents. With axes (200, 0, 0) and (0, 50, 0), corner (1, 1)
    // lands 200 along and 50 up, and vSize is (200, 50). The fragment stage expects aCorner to run
    // from 0 to 1. vSize is in the units of the axes, so shapes with pixel margins need axes given
    // in pixels. iUv holds the texture coordinates of corner (0, 0) in xy and of (1, 1) in zw.
    // Mode and size are flat because they are constant over a quad and must not pick up
    // interpolation error.
    static constexpr const char* kQuadVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iOrigin;
layout(location = 2) in vec3 iAxisX;
layout(location = 3) in vec3 iAxisY;
layout(location = 4) in vec4 iUv;
layout(location = 5) in vec4 iColor;
layout(location = 6) in float iMode;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
flat out vec2 vSize;
out float vDistance;
void main() {
    vec3 p = iOrigin + iAxisX * aCorner.x + iAxisY * aCorner.y;
    vLocal = aCorner;
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vColor = iColor;
    vMode = iMode;
    vSize = vec2(length(iAxisX), length(iAxisY));
    vDistance = distance(p, uCameraPos);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";
    // Mode 0 is a solid rectangle; 4 is the coin, 5 to 12 are icons. Mode 13, a soft blob, must be
    // tested before the >= 4 branch, or Icon would draw it as the ring of dots. Without
    // WITH_PICTURES, modes 4 to 12 come out as solid rectangles. Distances combine by min for
    // union, max for overlap, and max with a negated distance to cut a hole. In a 200 by 50
    // rectangle p.x spans -4 to 4 and p.y -1 to 1, so the picture stays square. Output alpha is
    // not premultiplied, so blending must multiply by it. uFogAmount 0 leaves colours unfogged.
    static constexpr const char* kQuadFragment = R"(in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
flat in vec2 vSize;
in float vDistance;
uniform sampler2D uAtlas;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogAmount;
out vec4 fragColor;

const float kPi = 3.14159265;
const vec3 kInk = vec3(0.05, 0.08, 0.2);  // the dark of outlines and backdrops

// Signed distances, negative inside.
float Box(vec2 p, vec2 extent, float radius) {
    vec2 q = abs(p) - extent + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
#ifdef WITH_PICTURES
float Capsule(vec2 p, vec2 a, vec2 b, float radius) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - radius;
}
float Triangle(vec2 p, float radius) {  // equilateral, pointing up
    const float k = 1.7320508;
    p.x = abs(p.x) - radius;
    p.y = p.y + radius / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) * 0.5;
    p.x -= clamp(p.x, -2.0 * radius, 0.0);
    return -length(p) * sign(p.y);
}
float Star(vec2 p, float radius, float inner) {  // five points, one up
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= radius;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, radius);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Gear(vec2 p) {
    float angle = atan(p.y, p.x);
    float tooth = smoothstep(-0.2, 0.25, cos(angle * 8.0));
    float body = length(p) - (0.44 + 0.17 * tooth);
    return max(body, -(length(p) - 0.19));
}
// Arcs on both sides of the centre, like the waves of a buzzing phone.
float Waves(vec2 p) {
    float wedge = (abs(p.y) - 0.6 * abs(p.x)) * 0.86;
    float inner = abs(length(p) - 0.58) - 0.055;
    float outer = abs(length(p) - 0.78) - 0.055;
    return max(min(inner, outer), wedge);
}
float Phone(vec2 p) {
    float body = Box(p, vec2(0.24, 0.44), 0.08);
    float screen = Box(p - vec2(0.0, 0.03), vec2(0.16, 0.31), 0.03);
    return max(body, -screen);
}
float Speaker(vec2 p) {  // a loudspeaker facing right, its cone widening from a small box
    float body = Box(p - vec2(-0.5, 0.0), vec2(0.13, 0.19), 0.03);
    float cone = max(max(-0.42 - p.x, p.x + 0.06), (abs(p.y) - 0.19 - 0.95 * (p.x + 0.42)) * 0.72);
    return min(body, cone);
}
float Hand(vec2 p) {  // pointing up, the fingertip at the top
    float finger = Capsule(p, vec2(-0.02, -0.05), vec2(-0.02, 0.74), 0.14);
    float palm = Box(p - vec2(0.12, -0.33), vec2(0.33, 0.34), 0.16);
    float thumb = Capsule(p, vec2(-0.16, -0.3), vec2(-0.46, -0.02), 0.11);
    return min(min(finger, palm), thumb);
}
#endif

// Coverage of a shape from its signed distance, antialiased over about one screen pixel.
float Fill(float d) {
    return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
}
// Paints a layer of colour and coverage over what lies beneath (straight, not premultiplied, alpha).
vec4 Over(vec4 below, vec3 color, float coverage) {
    float alpha = coverage + below.a * (1.0 - coverage);
    vec3 mixed = (color * coverage + below.rgb * below.a * (1.0 - coverage)) / max(alpha, 1e-5);
    return vec4(mixed, alpha);
}

vec4 Rounded(vec3 tint) {
    vec2 p = (vLocal - 0.5) * vSize;  // pixels from the centre
    vec2 extent = vSize * 0.5;
    float d = Box(p, extent - 0.5, min(extent.x, extent.y) * 0.45);
    vec3 shade = tint * (0.9 + 0.18 * vLocal.y);
    vec3 rim = mix(shade, tint * 0.7, smoothstep(-4.0, -2.0, d));
    return vec4(rim, Fill(d));
}

#ifdef WITH_PICTURES
vec4 Coin(vec2 p, vec3 tint) {
    vec3 rim = tint * vec3(0.86, 0.64, 0.36);
    vec3 face = mix(tint, vec3(1.0), 0.3 * smoothstep(0.2, -0.7, p.y - p.x));
    vec4 c = Over(vec4(0.0), rim, Fill(length(p) - 0.96));
    c = Over(c, face, Fill(length(p) - 0.76));
    c = Over(c, tint * 0.82, Fill(abs(length(p) - 0.62) - 0.035));
    return Over(c, rim, Fill(Star(p, 0.38, 0.45)));
}

vec4 Icon(int mode, vec2 p, vec3 tint) {
    if (mode == 5) {  // gear on a dark disc
        vec4 c = Over(vec4(0.0), kInk, 0.42 * Fill(length(p) - 0.98));
        return Over(c, tint, Fill(Gear(p)));
    }
    if (mode == 6 || mode == 7 || mode == 11 || mode == 12) {  // phone or speaker, struck through when off
        bool off = mode == 7 || mode == 12;
        bool speaker = mode >= 11;
        float slash = Capsule(p, vec2(-0.62, -0.62), vec2(0.62, 0.62), 0.065);
        float body = speaker ? Speaker(p) : Phone(p);
        // A speaker sends its waves to the right only.
        float waves = speaker ? max(Waves(p + vec2(0.14, 0.0)), 0.02 - p.x) : Waves(p);
        if (off) {
            body = max(body, -(slash - 0.07));
            waves = max(waves, -(slash - 0.07));
        }
        vec4 c = Over(vec4(0.0), tint, Fill(body));
        c = Over(c, tint, (off ? 0.4 : 1.0) * Fill(waves));
        return off ? Over(c, tint, Fill(slash)) : c;
    }
    if (mode == 8) {  // a video screen with a play button cut out
        float screen = Box(p, vec2(0.72, 0.5), 0.14);
        float play = Triangle(vec2(p.y, p.x - 0.05), 0.27);
        return Over(vec4(0.0), tint, Fill(max(screen, -play)));
    }
    if (mode == 9) {  // pointing hand, outlined so it reads on snow and sky alike
        float hand = Hand(p * 1.12);
        vec4 c = Over(vec4(0.0), kInk, 0.75 * Fill(hand - 0.09));
        return Over(c, tint, Fill(hand));
    }
    // mode 10: a ring of dots fading round, the usual picture of waiting
    float angle = atan(p.y, p.x);
    float step = 2.0 * kPi / 8.0;
    float index = floor(angle / step + 0.5);
    vec2 centre = 0.66 * vec2(cos(index * step), sin(index * step));
    float fade = 0.25 + 0.75 * mod(index + 8.0, 8.0) / 7.0;
    return Over(vec4(0.0), tint, fade * Fill(length(p - centre) - 0.15));
}
#endif

void main() {
    int mode = int(vMode + 0.5);
    vec4 shape = vec4(vColor.rgb, 1.0);
    if (mode == 2) {
        shape.a = texture(uAtlas, vUv).r;
    } else if (mode == 13) {
        float r = clamp(length(vLocal * 2.0 - 1.0), 0.0, 1.0);
        shape.a = pow(1.0 - smoothstep(0.15, 1.0, r), 1.5);
    } else if (mode == 1) {
        shape.a = Fill(length(vLocal * 2.0 - 1.0) - 1.0);
    } else if (mode == 3) {
        shape = Rounded(vColor.rgb);
    }
#ifdef WITH_PICTURES
    else if (mode >= 4) {
        // The picture fills the largest square in the middle of the rectangle, y up, -1..1.
        vec2 p = (vLocal * 2.0 - 1.0) * vSize / max(min(vSize.x, vSize.y), 1e-5);
        shape = mode == 4 ? Coin(p, vColor.rgb) : Icon(mode, p, vColor.rgb);
    }
#endif
    float alpha = vColor.a * shape.a;
    if (alpha < 0.004) discard;
    float fogRange = max(uFogRange.y - uFogRange.x, 1e-3);
    float fog = clamp((vDistance - uFogRange.x) / fogRange, 0.0, 1.0);
    fragColor = vec4(mix(shape.rgb, uFogColor, uFogAmount * fog * fog * (3.0 - 2.0 * fog)), alpha);
}
)";
};

}  // namespace sleigh
