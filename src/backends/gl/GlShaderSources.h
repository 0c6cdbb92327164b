#pragma once

namespace sleigh {

/// GLSL 3.30 sources of the renderer's three programs.
struct GlShaderSources {
    /// Full-screen triangle with a vertical gradient from the horizon to the top of the sky.
    static constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";
    static constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uTanHalf.x * uRight + vNdc.y * uTanHalf.y * uUp);
    float height = clamp(dir.y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, sqrt(height)), 1.0);
}
)";

    /// Lit, instanced meshes: one directional light, the dim colour on faces turned away, distance fog.
    static constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iDim;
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
    vColor = iColor.rgb;
    vDim = iDim.rgb;
    vDistance = distance(world.xyz, uCameraPos);
    gl_Position = uViewProj * world;
}
)";
    static constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vColor;
in vec3 vDim;
in float vDistance;
uniform vec3 uToLight;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float light = clamp(dot(n, uToLight), 0.0, 1.0);
    vec3 color = mix(vDim, vColor, 0.2 + 0.8 * light);
    float fog = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

    /// Instanced quads: UI rectangles and discs, glyphs, particles and world text.
    static constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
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
out float vDistance;
void main() {
    vec3 p = iOrigin + iAxisX * aCorner.x + iAxisY * aCorner.y;
    vLocal = aCorner;
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vColor = iColor;
    vMode = iMode;
    vDistance = distance(p, uCameraPos);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";
    static constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
in float vDistance;
uniform sampler2D uAtlas;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogAmount;
out vec4 fragColor;
void main() {
    float coverage = 1.0;
    if (vMode > 1.5) {
        coverage = texture(uAtlas, vUv).r;
    } else if (vMode > 0.5) {
        float d = length(vLocal * 2.0 - 1.0);
        float edge = max(fwidth(d), 1e-4);
        coverage = 1.0 - smoothstep(1.0 - edge, 1.0, d);
    }
    float alpha = vColor.a * coverage;
    if (alpha < 0.004) discard;
    float fogRange = max(uFogRange.y - uFogRange.x, 1e-3);
    float fog = uFogAmount * clamp((vDistance - uFogRange.x) / fogRange, 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), alpha);
}
)";
};

}  // namespace sleigh
