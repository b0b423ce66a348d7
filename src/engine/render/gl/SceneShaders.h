/*
 * Holds GLSL 3.30 sources as string constants; a vertex and a fragment stage fit together through
 * the names of their in and out variables. The depth pass draws meshes as the light sees them, and
 * the mesh pass compares against that depth through uShadowMap, so it has to be drawn first. The
 * mesh pass writes colour and a second target with normal and view depth, and the full-screen pass
 * reads both to find outlines. FogKeep exists separately in the mesh, particle and full-screen
 * shaders: a change to the fog curve must be made in all three, or particles and outlines fade
 * differently from the meshes.
 */
#pragma once
// GLSL sources of the scene renderer: meshes (lit, fog, shadows, up to eight point and spot
// lights), the shadow depth pass, the gradient sky, particle billboards and the full-screen pass
// (edge darkening, speed blur, vignette).
namespace vorn::shaders {

// Locations 0 to 3 must match the attributes that GlMeshCache::Upload sets up. The world position
// is worked out once and then projected for both the camera and the light. vNormal is left
// unnormalised, because interpolation would change its length anyway and the fragment stage
// normalises it. vLight is passed on before the divide by w, which the fragment stage does for
// each pixel. Texture coordinates are scaled first and then offset: uv (0.5, 0.5) with
// uUvTransform (2, 2, 0.1, 0) gives (1.1, 1.0).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Shadow averages nine depth comparisons, so three lit samples give 0.33; points outside the map
// count as lit. Its bias grows from 0.0008 facing the sun to 0.0033 edge-on, against
// self-shadowing. Back faces flip the normal, so both sides are lit. Lights fall off by the
// square: range 10 at distance 5 gives 0.25. A spot with cosine 0.8 fades in between 0.8 and 0.86;
// -2 skips the cone. uLightCount must not exceed 8, the array size. Fog uses straight-line
// distance, while oSurface.w is depth along uCameraForward, which must be unit length.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform int uUnlit;
uniform float uGloss;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;  // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform int uFogMode;    // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowTexel;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w range
uniform vec4 uLightColor[8];  // rgb colour times intensity
uniform vec4 uLightSpot[8];   // xyz direction, w cosine of the half angle (-2 for a point light)
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oSurface;  // the normal, and the distance along the view

float Shadow(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - clamp(dot(n, uSunDir), 0.0, 1.0));
    float s = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    return s / 9.0;
}

float FogKeep(float d) {
    if (uFogMode == 1) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.x * d);
    if (uFogMode == 3) { float k = uFogParams.x * d; return exp(-k * k); }
    return 1.0;
}

void main() {
    vec4 base = texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y)) * uColor * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 lit = base.rgb;
    if (uUnlit == 0) {
        float sun = max(dot(n, uSunDir), 0.0) * Shadow(n);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 highlight = vec3(0.0);
        if (uGloss > 0.0) {
            vec3 h = normalize(uSunDir + v);
            highlight = uSunColor * pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uGloss)) * uGloss * 0.5 * sun;
        }
        vec3 lights = vec3(0.0);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 to = uLightPos[i].xyz - vWorld;
            float d = length(to);
            vec3 l = to / max(d, 0.0001);
            float fall = clamp(1.0 - d / max(uLightPos[i].w, 0.001), 0.0, 1.0);
            fall *= fall;
            if (uLightSpot[i].w > -1.5) fall *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.3), dot(-l, uLightSpot[i].xyz));
            lights += uLightColor[i].rgb * max(dot(n, l), 0.0) * fall;
        }
        // A cool rim from the sky keeps dark shapes apart from dark backgrounds.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.3;
        lit = base.rgb * (ambient + uSunColor * sun + lights) + highlight + uAmbientSky * rim * (0.4 + base.rgb);
    }
    lit += uEmission;
    lit = mix(uFogColor, lit, FogKeep(length(uCameraPos - vWorld)));
    oColor = vec4(lit, base.a);
    oSurface = vec4(n, dot(vWorld - uCameraPos, uCameraForward));
}
)";

// Reads only location 0, so it can draw the same vertex arrays as the mesh pass. The position must
// go through uModel and uLightViewProj exactly as vLight does in kMeshVertex; if the two differed,
// the stored depths would not match the compared ones and shadows would shift or speckle.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// The body is empty because the depth value comes from gl_Position without any shader output.
// Nothing is discarded and no texture is read, so a texel with zero alpha still casts a full
// shadow.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A triangle that covers the screen; the full-screen passes share it.
inline constexpr const char* kScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky: the screen triangle on the far plane, so the depth test leaves the pixels meshes cover
// unshaded. The view ray is affine across the screen (the far and near planes each map affinely),
// so the corners' rays interpolate exactly.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 ndc = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(ndc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// At the horizon t is 0 on both sides, so the halves meet without a seam. Below it the height is
// multiplied by 4, so the ground colour is complete at d.y = -0.25, and d.y = -0.0625 gives
// sqrt(0.25) = 0.5, half way. The sun's edge is a cosine: uSunSize 1 puts it at 0.96, about 16
// degrees from the centre, so uSunDir must be unit length. A uSunSize of 0 removes the glow along
// with the disc. Fog takes 85% of the colour at the horizon and none from |d.y| = 0.3. Exposure
// comes last and scales the fog colour too.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunSize;
uniform float uExposure;
uniform int uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 d = normalize(vRay);
    // Both halves of the gradient from one power (the rasteriser works out both sides of a
    // branch), and the sun's glow powers by squaring.
    bool up = d.y > 0.0;
    float t = pow(clamp(up ? d.y : -d.y * 4.0, 0.0, 1.0), up ? 0.55 : 0.5);
    vec3 c = mix(uHorizon, up ? uSky : uGround, t);
    if (uSunSize > 0.0) {
        float s = max(dot(d, uSunDir), 0.0);
        float edge = 1.0 - uSunSize * 0.04;
        float disc = smoothstep(edge - 0.0006, edge, s);
        float s2 = s * s, s6 = s2 * s2 * s2, s12 = s6 * s6, s48 = s12 * s12 * s12 * s12;
        c += uSunColor * (disc * 1.5 + s48 * 0.45 + s6 * 0.12);
    }
    // Fog hides the far edge of the world: the horizon takes its colour.
    if (uFog == 1) c = mix(c, uFogColor, (1.0 - smoothstep(0.0, 0.3, abs(d.y))) * 0.85);
    oColor = vec4(c * uExposure, 1.0);
}
)";

// aPos is already the world position of the quad's corner: nothing here moves it by aCorner, so
// the billboard must be turned and sized before its vertices are uploaded. aCorner only tells the
// fragment stage where a pixel lies within the quad. Locations 1 and 2 mean something else here
// than in kMeshVertex, so particles need a vertex array of their own.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Makes a soft round dot out of the quad: alpha is full up to r = 0.35, half at 0.675 and zero
// from 1, so corners at -1 and 1 leave the quad's corners empty. Nearly invisible pixels are
// discarded, which spares the blend. Fog works differently for each blend mode. Additive particles
// fade towards black, because adding the fog colour would brighten the picture; the others fade
// towards the fog colour. With keep 0.25, an additive particle adds a quarter of its colour, while
// a blended one is three quarters fog. Alpha is not changed by fog.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAdditive;
layout(location = 0) out vec4 oColor;
float FogKeep(float d) {
    if (uFogMode == 1) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.x * d);
    if (uFogMode == 3) { float k = uFogParams.x * d; return exp(-k * k); }
    return 1.0;
}
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.002) discard;
    float keep = FogKeep(length(uCameraPos - vWorld));
    vec3 c = uAdditive == 1 ? vColor.rgb * keep : mix(uFogColor, vColor.rgb, keep);
    oColor = vec4(c, a);
}
)";

// The full-screen pass. The software rasteriser runs both sides of a branch for every pixel, so
// the speed blur is its own variant (built with SPEED_BLUR defined), used only while it blurs.
// It reads the colour and the surfaces the meshes wrote (normal in xyz, none: zero; depth along
// the view in w, 0: nothing nearer than the far plane) by whole texels. Built with
// QUAD_NEIGHBOURS (where fine derivatives are to be had), it takes the two neighbours inside the
// pixel's 2x2 quad from the derivatives and fetches only the two beyond it: the same outlines
// from half the neighbour fetches.
inline constexpr const char* kPostFragment = R"(#version 330 core
#ifdef QUAD_NEIGHBOURS
#extension GL_ARB_derivative_control : require
#endif
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uSurface;
uniform float uFar;
uniform float uBlur;
uniform float uEdge;
uniform float uVignette;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec4 oColor;
// The fog's keep without a branch per mode: one exponential serves both exponential modes.
float FogKeep(float d) {
    float linear = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    float k = uFogParams.x * d;
    float e = exp(-(uFogMode == 3 ? k * k : k));
    return uFogMode == 0 ? 1.0 : uFogMode == 1 ? linear : e;
}
float DepthOf(vec4 s) { return s.w > 0.0 ? s.w : uFar; }
bool IsSurface(vec4 s) { return dot(s.xyz, s.xyz) > 0.25; }
// A neighbour m of surface s: the farthest depth around, and how far the surfaces fold.
void Compare(vec4 s, bool surface, vec4 m, inout float farthest, inout float fold) {
    farthest = max(farthest, DepthOf(m));
    if (surface && IsSurface(m)) fold = max(fold, 1.0 - dot(s.xyz, m.xyz));
}
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uSurface, 0) - 1;
    vec2 dir = vUv - vec2(0.5);
#ifdef SPEED_BLUR
    // Speed blur: streaks towards the centre, none at the centre itself.
    vec3 c = texture(uColor, vUv).rgb;
    {
        float amount = uBlur * 0.16 * clamp(length(dir) * 2.0, 0.0, 1.0);
        vec3 sum = c;
        float weight = 1.0;
        for (int i = 1; i < 12; ++i) {
            float t = float(i) / 11.0;
            float w = 1.0 - 0.6 * t;
            sum += texture(uColor, vUv - dir * amount * t).rgb * w;
            weight += w;
        }
        c = sum / weight;
    }
#else
    vec3 c = texelFetch(uColor, at, 0).rgb;
#endif
    // Outlines where depth jumps or surfaces fold, fading out with distance and into the fog.
    vec4 s = texelFetch(uSurface, min(at, last), 0);
    float d = DepthOf(s);
    bool surface = IsSurface(s);
    float farthest = d, foldEdge = 0.0;
    // Open sky (nothing nearer than the far plane, no surface) has no neighbour farther and no fold:
    // its edge is 0 without looking around.
    bool open = (s.w <= 0.0 && !surface) || uEdge <= 0.0;
#ifdef QUAD_NEIGHBOURS
    // Which way this pixel's quad neighbours lie, each way: +1 or -1 (the quad's parity, found
    // rather than assumed).
    vec2 odd = vec2(at & 1);
    vec2 toQuad = vec2(dFdxFine(odd.x), dFdyFine(odd.y)) * (1.0 - 2.0 * odd);
    vec4 inQuad[2] = vec4[](s + toQuad.x * dFdxFine(s), s + toQuad.y * dFdyFine(s));
    ivec2 beyond[2] = ivec2[](ivec2(-int(toQuad.x), 0), ivec2(0, -int(toQuad.y)));
    for (int i = 0; i < 2 && !open; ++i) {
        Compare(s, surface, inQuad[i], farthest, foldEdge);
        Compare(s, surface, texelFetch(uSurface, clamp(at + beyond[i], ivec2(0), last), 0), farthest, foldEdge);
    }
#else
    ivec2 offs[4] = ivec2[](ivec2(1, 0), ivec2(-1, 0), ivec2(0, 1), ivec2(0, -1));
    for (int i = 0; i < 4 && !open; ++i)
        Compare(s, surface, texelFetch(uSurface, clamp(at + offs[i], ivec2(0), last), 0), farthest, foldEdge);
#endif
    float depthEdge = (farthest - d) / max(d, 0.001);
    float edge = max(smoothstep(0.03, 0.12, depthEdge), smoothstep(0.25, 0.7, foldEdge));
    edge *= (1.0 - smoothstep(150.0, 450.0, d)) * FogKeep(d);
    edge *= 1.0 - clamp(uBlur, 0.0, 1.0) * 0.7;
    c *= 1.0 - edge * uEdge;
    c *= mix(1.0, 0.8, uVignette * smoothstep(0.45, 0.95, length(dir) * 1.3));
    oColor = vec4(c, 1.0);
}
)";

}  // namespace vorn::shaders
