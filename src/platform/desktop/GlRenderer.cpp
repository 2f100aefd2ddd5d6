/*
 * Draws the world's meshes, lines and particles with OpenGL, once per camera in order of depth.
 * init() builds the shaders, vertex arrays and buffers, and until it has succeeded draw() draws
 * nothing. Each draw() gathers the frame's lists once; then, for each camera, it culls, picks a
 * mesh detail, draws opaque meshes in instanced batches, and follows with see-through meshes,
 * lines and particles. Debug lines queued since the last draw go over the last camera's picture.
 * That camera's view is kept for draw_panel(), so panels have to come after draw() in a frame.
 */
#include "platform/desktop/GlRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/desktop/PointLights.h"
#include "platform/desktop/PrimitiveMeshes.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderInterpolation.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace engine::desktop {
namespace {

/// A point light this faint lights nothing: a muzzle flash fades towards nothing without ever reaching it, and
/// for the last part of its fade, where it no longer shows on a lit wall, the meshes in its reach would still pay
/// for the per-pixel shader.
constexpr float faintest_point_light = 0.05f;

// --- shaders ----------------------------------------------------------------------------

// Lighting and fog are worked out per vertex: on a software rasteriser the pixels are the
// cost, and flat primitives look the same either way. Point lights are the exception: a muzzle
// flash a metre from a wall lights a patch of it, which its corners would never show, so the
// meshes within a point light's reach are drawn with the POINT_LIGHTS variant, which adds the
// lights per pixel (and only those meshes pay for it).
constexpr const char* lit_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec3 i_normal0;
layout(location = 7) in vec3 i_normal1;
layout(location = 8) in vec3 i_normal2;
layout(location = 9) in vec4 i_color;
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform vec2 u_fog;
#ifdef POINT_LIGHTS
out vec3 v_lit;
out vec4 v_albedo;
out vec3 v_world;
out vec3 v_normal;
out float v_fog;
#else
out vec4 v_color;
#endif
void main() {
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) * a_normal);
    vec3 to_eye = u_eye - world.xyz;
    // Planes and quads have one side; light the side the camera sees.
    if (dot(n, to_eye) < 0.0) n = -n;
    float sun = max(dot(n, -u_light_dir), 0.0);
    vec3 lit = i_color.rgb * (u_ambient + u_light_color * sun);
    float fog = clamp((length(to_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
#ifdef POINT_LIGHTS
    v_lit = lit;
    v_albedo = i_color;
    v_world = world.xyz;
    v_normal = n;
    v_fog = fog;
#else
    v_color = vec4(mix(lit, u_fog_color, fog), i_color.a);
#endif
    gl_Position = u_view_proj * world;
}
)";

// Has no #version line of its own: the prefix given to link() brings it, along with POINT_LIGHTS
// and MAX_POINT_LIGHTS for the point-light variant. The fade is 1 at the light and 0 at its range;
// halfway out x2 is 0.25, so it is 0.5625 / 7.25, about 0.078.
constexpr const char* lit_fs = R"(
out vec4 o_color;
#ifdef POINT_LIGHTS
in vec3 v_lit;
in vec4 v_albedo;
in vec3 v_world;
in vec3 v_normal;
in float v_fog;
uniform vec3 u_fog_color;
uniform vec4 u_point[MAX_POINT_LIGHTS];  // position, range
uniform vec3 u_point_color[MAX_POINT_LIGHTS];
uniform int u_point_count;
void main() {
    vec3 n = normalize(v_normal);
    vec3 add = vec3(0.0);
    for (int i = 0; i < u_point_count; ++i) {
        vec3 to_light = u_point[i].xyz - v_world;
        float d2 = dot(to_light, to_light);
        float r2 = u_point[i].w * u_point[i].w;
        if (d2 >= r2) continue;
        // Bright close by with a long soft tail (the inverse square, kept finite at the light),
        // and smoothly nothing at the edge of its reach.
        float x2 = d2 / r2;
        float edge = 1.0 - x2;
        float fade = edge * edge / (1.0 + 25.0 * x2);
        add += u_point_color[i] * (fade * max(dot(n, to_light * inversesqrt(max(d2, 1e-8))), 0.0));
    }
    o_color = vec4(mix(v_lit + v_albedo.rgb * add, u_fog_color, v_fog), v_albedo.a);
}
#else
in vec4 v_color;
void main() { o_color = v_color; }
#endif
)";

// Positions arrive already in world space, since build_lines() and build_particles() place their
// corners on the CPU, so there is no model matrix here.
constexpr const char* unlit_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_proj;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_world;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_world = a_position;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Fog is worked out per pixel here, from the interpolated world position, where the lit shader
// does it per vertex. Pixels that are almost clear are discarded, so they leave neither colour nor
// depth behind.
constexpr const char* unlit_fs = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
in vec3 v_world;
uniform int u_round;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (u_round != 0) c.a *= smoothstep(1.0, 0.6, length(v_uv * 2.0 - 1.0));
    if (c.a <= 0.003) discard;
    float fog = clamp((length(u_eye - v_world) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    o_color = vec4(mix(c.rgb, u_fog_color, fog), c.a);
}
)";

// Flat panels in the world (world-space canvases): ImGui's vertices, textured and tinted.
constexpr const char* panel_vs = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
}
)";

// Panels take neither light nor fog: the vertex colour times the texture is the final colour.
// Almost clear pixels are dropped before blending.
constexpr const char* panel_fs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 c = v_color * texture(u_texture, v_uv);
    if (c.a <= 0.003) discard;
    o_color = c;
}
)";

/// One attribute of the bound vertex array from the bound buffer (bytes come normalised to 0..1).
void vertex_attribute(GLuint index, GLint size, GLenum type, size_t stride, size_t offset) {
    // The attribute remembers whichever buffer is bound to GL_ARRAY_BUFFER at this moment, and the
    // setting is stored in the bound vertex array, so the caller must bind both first.
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
}

/// Compiles `source` after `prefix` (the #version line and any #defines).
GLuint compile(GLenum kind, const char* source, std::string& error, const char* prefix = "") {
    GLuint s = glCreateShader(kind);
    // GL joins the two strings into one source. #version has to come before any other code, so a
    // source that carries its own line is compiled with the empty prefix.
    const char* parts[2] = {prefix, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources that share one prefix. Answers 0 with `error` filled in when
// either shader or the link fails, and leaves no GL object behind in that case.
GLuint link(const char* vs, const char* fs, std::string& error, const char* prefix = "") {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error, prefix);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error, prefix);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program,
    // so nothing else has to keep track of them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// --- per-frame data ---------------------------------------------------------------------

/// One mesh as the GPU takes it per instance: model matrix, normal matrix, colour.
struct Instance {
    float model[16];
    float normal[9];
    float color[4];
};
// 16 + 9 + 4 floats with no padding. The instances go to the GPU as raw bytes, and upload_mesh()
// describes them by offset, so a new field needs a matching attribute there and in lit_vs.
static_assert(sizeof(Instance) == 29 * sizeof(float));

// A corner in world space, used for triangles and for debug lines. init() describes the fields to
// GL by offset: the colour is read as four floats, and v has to follow u directly because both are
// read as one pair.
struct UnlitVertex {
    Vector3 position;
    Color color;
    float u, v;
};

// One mesh renderer as gathered for this frame. Most fields hold for the whole frame, but slot and
// point_lit depend on the viewer and are written again for each camera that sees the mesh.
struct MeshItem {
    int kind = 0;  // PrimitiveMesh
    int slot = 0;  // kind and detail, chosen per camera
    int layer = 0;
    bool transparent = false;
    bool point_lit = false;  // within reach of the camera's point lights
    bool mirrored = false;   // a negative scale turns the triangles' winding round
    Vector3 position;
    float radius = 0.0f;        // of a sphere around the placed mesh
    float round_radius = 0.0f;  // of its round sides (at most), for how finely to cut them
    Instance instance;
};

// Counts on Quad having the highest value in PrimitiveMesh. A primitive placed after it would get
// slots beyond the end of the mesh and batch arrays.
constexpr int mesh_kinds = static_cast<int>(PrimitiveMesh::Quad) + 1;
// Each kind comes in every detail: slot kind * details + detail.
constexpr int mesh_details = 3;
constexpr int mesh_slots = mesh_kinds * mesh_details;
// Opaque meshes are batched by slot and by whether their transform mirrors them.
constexpr int batch_count = mesh_slots * 2;
// Things that cover less than this many pixels across (radius) are drawn with the coarse cut.
constexpr float coarse_below_pixels = 40.0f;
// Round sides narrower than this (radius in pixels) take the tiny cut: six sides stray from the
// circle by r (1 - cos 30 degrees), under half a pixel.
constexpr float tiny_below_pixels = 3.7f;

// With three details, kind 2 at detail value 1 is slot 7; 7 / 3 gives the kind back and 7 % 3 the
// detail, which is how kind_of() and upload_mesh() read it.
int slot_of(int kind, MeshDetail detail) { return kind * mesh_details + static_cast<int>(detail); }
PrimitiveMesh kind_of(int slot) { return static_cast<PrimitiveMesh>(slot / mesh_details); }

/// The six planes of a view-projection matrix (Gribb and Hartmann), inside where ax+by+cz+d >= 0.
struct Frustum {
    float planes[6][4];

    // A point is in view when -w <= x <= w in clip space, and likewise for y and z. Row 3 plus row
    // i gives the lower bound as a plane, row 3 minus row i the upper one, so planes 0 and 1 bound
    // x, 2 and 3 y, 4 and 5 z.
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int sign : {1, -1}) {
                float* p = planes[i * 2 + (sign < 0)];
                for (int c = 0; c < 4; ++c) p[c] = m(3, c) + sign * m(i, c);
                // Scaling each plane to a unit normal makes its value a true distance, which
                // sees() compares with a radius. A normal without length is left as it is rather
                // than divided by zero.
                const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 0)
                    for (int c = 0; c < 4; ++c) p[c] /= len;
            }
    }
    // Rejects a sphere only when it lies wholly behind one plane: at distance -2 a radius of 3
    // stays and a radius of 1 goes. A sphere near a corner of the view can pass while being
    // outside it, which costs a draw but never loses a visible mesh.
    bool sees(const Vector3& c, float r) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }
};

/// Fills the instance; true when `m` mirrors (its determinant is negative).
bool fill_instance(Instance& out, const Matrix4x4& m, const Color& c) {
    // Copied in the order it is stored, column by column, which is how lit_vs puts the four
    // vectors back together as a mat4.
    std::copy(std::begin(m.elements), std::end(m.elements), out.model);
    // Normals go through the inverse transpose of the 3x3 part; its columns are the cofactors,
    // which is that matrix times the determinant (the shader normalises; a mirror flips the sign).
    const Vector3 a{m.elements[0], m.elements[1], m.elements[2]};
    const Vector3 b{m.elements[4], m.elements[5], m.elements[6]};
    const Vector3 d{m.elements[8], m.elements[9], m.elements[10]};
    // With a scale of (2, 1, 1) the columns come out as (1,0,0), (0,2,0) and (0,0,2), so a normal
    // of (1,1,0) turns to (1,2,0), away from the stretched axis, as it should. Nothing is divided,
    // so a mesh flattened to zero along one axis still gets a normal for its flat side.
    Vector3 n0 = Vector3::cross(b, d), n1 = Vector3::cross(d, a), n2 = Vector3::cross(a, b);
    // a . (b x d) is the determinant. A scale of (-1, 1, 1) makes it -1, and the cofactors then
    // point the wrong way, so all three are negated. A determinant of zero counts as not mirrored.
    const bool mirrored = Vector3::dot(a, n0) < 0.0f;
    if (mirrored) n0 = -n0, n1 = -n1, n2 = -n2;
    const Vector3 cols[3] = {n0, n1, n2};
    for (int i = 0; i < 3; ++i) {
        out.normal[i * 3] = cols[i].x;
        out.normal[i * 3 + 1] = cols[i].y;
        out.normal[i * 3 + 2] = cols[i].z;
    }
    out.color[0] = c.r;
    out.color[1] = c.g;
    out.color[2] = c.b;
    out.color[3] = c.a;
    return mirrored;
}

/// Closed solids, whose faces turned away from the camera are always hidden by their front.
bool closed_mesh(int slot) {
    const PrimitiveMesh kind = kind_of(slot);
    return kind != PrimitiveMesh::Plane && kind != PrimitiveMesh::Quad;
}

// Bit n of the mask stands for layer n: a mask of 5 holds layers 0 and 2. The unsigned cast makes
// the shift fill with zeros for a negative mask. The layer has to be 0 to 31, as a larger shift is
// undefined.
bool in_mask(int32_t mask, int layer) { return ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0; }

/// The lit shader (one variant with point lights, one without) and its uniforms.
struct LitProgram {
    GLuint id = 0;
    GLint view_proj = -1, eye = -1, light_dir = -1, light_color = -1, ambient = -1, fog_color = -1, fog = -1;
    // These stay -1 in the variant without point lights, where the shader has no such uniforms;
    // set_frame() tells the two variants apart by point_count.
    GLint point = -1, point_color = -1, point_count = -1;

    bool link(const char* prefix, std::string& error) {
        // The full name is needed because this member function hides the free link() of the
        // namespace.
        id = engine::desktop::link(lit_vs, lit_fs, error, prefix);
        if (!id) return false;
        view_proj = glGetUniformLocation(id, "u_view_proj");
        eye = glGetUniformLocation(id, "u_eye");
        light_dir = glGetUniformLocation(id, "u_light_dir");
        light_color = glGetUniformLocation(id, "u_light_color");
        ambient = glGetUniformLocation(id, "u_ambient");
        fog_color = glGetUniformLocation(id, "u_fog_color");
        fog = glGetUniformLocation(id, "u_fog");
        point = glGetUniformLocation(id, "u_point");
        point_color = glGetUniformLocation(id, "u_point_color");
        point_count = glGetUniformLocation(id, "u_point_count");
        return true;
    }
};

/// What every lit mesh of one camera's picture shares.
struct LitFrame {
    // Borrowed, as is `points`: both refer to locals of draw() and hold only while that camera is
    // being drawn.
    const Matrix4x4* view_proj;
    Vector3 eye;
    Vector3 light_dir;
    Color light_color;
    Color ambient;
    Color fog_color;
    float fog_start, fog_end;
    const PointLightSet* points;
};

// Leaves `p` as the program in use. Uniform values belong to their program, so once both variants
// are set for a camera, draw() can switch between them without sending anything again.
void set_frame(const LitProgram& p, const LitFrame& f) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, f.view_proj->data());
    glUniform3f(p.eye, f.eye.x, f.eye.y, f.eye.z);
    glUniform3f(p.light_dir, f.light_dir.x, f.light_dir.y, f.light_dir.z);
    glUniform3f(p.light_color, f.light_color.r, f.light_color.g, f.light_color.b);
    glUniform3f(p.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
    glUniform3f(p.fog_color, f.fog_color.r, f.fog_color.g, f.fog_color.b);
    glUniform2f(p.fog, f.fog_start, f.fog_end);
    if (p.point_count < 0) return;
    // The whole arrays are sent, with zeros after the lights in use; the shader stops at
    // u_point_count. The count must not go above max_point_lights, or the loop would write past
    // these arrays.
    float point[4 * max_point_lights] = {}, color[3 * max_point_lights] = {};
    for (int i = 0; i < f.points->count; ++i) {
        const PointLight& l = f.points->lights[static_cast<size_t>(i)];
        point[i * 4] = l.position.x, point[i * 4 + 1] = l.position.y, point[i * 4 + 2] = l.position.z;
        point[i * 4 + 3] = l.range;
        color[i * 3] = l.color.r, color[i * 3 + 1] = l.color.g, color[i * 3 + 2] = l.color.b;
    }
    glUniform4fv(p.point, max_point_lights, point);
    glUniform3fv(p.point_color, max_point_lights, color);
    glUniform1i(p.point_count, f.points->count);
}

const Color no_camera_clear{0.1f, 0.1f, 0.1f, 1.0f};
// What a "Skybox" camera clears to: a plain sky, lighter than the default background so the
// horizon reads.
const Color sky_color{0.56f, 0.68f, 0.80f, 1.0f};

}  // namespace

struct GlRenderer::Impl {
    // One primitive at one detail, in GPU memory. A vao of 0 means there was no geometry to
    // upload, and draw_instances() skips it.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei index_count = 0;
    };

    LitProgram lit, lit_points;
    GLuint unlit = 0, panel = 0;
    GLint panel_mvp = -1, panel_texture = -1;
    GLuint panel_vao = 0, panel_vbo = 0, panel_ebo = 0;
    GLint unlit_view_proj = -1, unlit_round = -1, unlit_eye = -1, unlit_fog_color = -1, unlit_fog = -1;
    std::array<GpuMesh, mesh_slots> meshes{};
    // Shared by the vertex arrays of all meshes and refilled for each instanced draw, so it holds
    // one batch at a time.
    GLuint instance_vbo = 0;
    GLuint unlit_vao = 0, unlit_vbo = 0;
    // Set only at the very end of init(); draw() and draw_panel() do nothing without it.
    bool ready = false;

    // Gathered every frame; kept to reuse their memory.
    std::vector<MeshItem> items;
    // These pointers are borrowed from the render system's lists and are gathered again at each
    // draw, so they must not be used between frames, when their objects may be gone.
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleSystem*> particles;
    std::vector<Camera*> cameras;
    std::vector<PointLight> point_lights;
    std::array<std::vector<Instance>, batch_count> batches;
    std::array<std::vector<Instance>, batch_count> point_batches;  // the meshes point lights reach
    // Points into `items`, which therefore must not grow or be reordered while a camera is being
    // drawn.
    std::vector<const MeshItem*> transparent;
    std::vector<UnlitVertex> unlit_vertices;
    // Unlike the lists above, this one fills between draws, through debug_line(), and is emptied
    // at the end of draw(). Each pair of vertices is one line.
    std::vector<UnlitVertex> debug_vertices;

    // Deleting GL objects needs their context to be current, so the renderer has to go before the
    // window. The zero checks let it clean up after an init() that stopped halfway.
    ~Impl() {
        for (GpuMesh& m : meshes) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ebo) glDeleteBuffers(1, &m.ebo);
        }
        if (instance_vbo) glDeleteBuffers(1, &instance_vbo);
        if (unlit_vao) glDeleteVertexArrays(1, &unlit_vao);
        if (unlit_vbo) glDeleteBuffers(1, &unlit_vbo);
        if (lit.id) glDeleteProgram(lit.id);
        if (lit_points.id) glDeleteProgram(lit_points.id);
        if (unlit) glDeleteProgram(unlit);
        if (panel) glDeleteProgram(panel);
        if (panel_vao) glDeleteVertexArrays(1, &panel_vao);
        if (panel_vbo) glDeleteBuffers(1, &panel_vbo);
        if (panel_ebo) glDeleteBuffers(1, &panel_ebo);
    }

    // Builds the vertex array for one slot: attributes 0 and 1 come from the mesh's own fixed
    // buffer, 2 to 9 from the shared instance buffer. An empty mesh leaves the slot at zero.
    void upload_mesh(int slot) {
        const MeshData data = make_primitive_mesh(kind_of(slot), static_cast<MeshDetail>(slot % mesh_details));
        if (data.indices.empty()) return;
        GpuMesh& m = meshes[slot];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.ebo);
        // The index buffer's binding is part of the vertex array, so it is bound while m.vao is,
        // and draw_instances() need not bind it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.index_count = static_cast<GLsizei>(data.indices.size());

        // Attribute pointers take the buffer bound when they are set, so from here on they refer
        // to the instances and no longer to the mesh's vertices. They stay valid when the buffer
        // is refilled, because its name does not change.
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        const auto attr = [](GLuint index, GLint size, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
            // Moves on once per instance instead of once per vertex, so all corners of one mesh
            // share the same matrices and colour.
            glVertexAttribDivisor(index, 1);
        };
        // An attribute holds at most four floats, so matrices go in by columns: the model at
        // locations 2 to 5, 16 bytes apart, and the normal matrix at 6 to 8, 12 bytes apart. The
        // numbers must match the layout in lit_vs.
        for (GLuint c = 0; c < 4; ++c) attr(2 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
        for (GLuint c = 0; c < 3; ++c) attr(6 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
        attr(9, 4, offsetof(Instance, color));
        glBindVertexArray(0);
    }

    /// Takes this frame's cameras, sun, meshes, lines and particles from the render system's lists.
    void gather(const RenderSystem* render, const RenderSettings& settings, Vector3& light_dir, Color& light_color) {
        items.clear();
        lines.clear();
        particles.clear();
        cameras.clear();
        point_lights.clear();
        bool have_light = false;
        if (render) {
            cameras.assign(render->cameras().begin(), render->cameras().end());
            for (const Light* light : render->lights()) {
                // The first directional light in the list is the sun, and further ones are
                // ignored. Point lights are all collected here, and each camera makes its own
                // choice among them.
                if (light->type == LightType::Directional && !have_light) {
                    have_light = true;
                    light_dir = light->transform().forward();
                    light_color = light->color * light->intensity;
                } else if (light->type == LightType::Point && light->intensity > faintest_point_light &&
                           light->range > 0.0f && !light->game_object().destroy_requested()) {
                    point_lights.push_back(
                        {light->transform().position(), light->range, light->color * light->intensity});
                }
            }
            const Material& fallback = render->default_material();
            for (const MeshRenderer* mesh : render->mesh_renderers()) {
                if (mesh->mesh == PrimitiveMesh::None || mesh->game_object().destroy_requested()) continue;
                // An optional test from the settings; a mesh it names is left out for all cameras
                // of this draw.
                if (settings.hidden && settings.hidden(*mesh)) continue;
                MeshItem item;
                item.kind = static_cast<int>(mesh->mesh);
                item.layer = mesh->game_object().layer();
                const auto& material = mesh->shared_material();
                const Color color = material ? material->color : fallback.color;
                // Just under 1, so that an alpha that is opaque but for rounding keeps to the
                // cheaper batched path.
                item.transparent = color.a < 0.999f;
                const Matrix4x4 m = mesh->transform().local_to_world_matrix();
                item.position = m.get_position();
                // The longest of the three axes, so the sphere still encloses a mesh stretched
                // unevenly. Extents of (0.5, 0.5, 0.5) are 0.866 long; with axis scales of 1, 3
                // and 1 the radius becomes about 2.6.
                const float scale = std::max({Vector3{m.elements[0], m.elements[1], m.elements[2]}.magnitude(),
                                              Vector3{m.elements[4], m.elements[5], m.elements[6]}.magnitude(),
                                              Vector3{m.elements[8], m.elements[9], m.elements[10]}.magnitude()});
                item.radius = MeshRenderer::local_extents(mesh->mesh).magnitude() * scale;
                item.round_radius = 0.5f * scale;
                item.mirrored = fill_instance(item.instance, m, color);
                items.push_back(item);
            }
            // build_lines() reads point 0 before its loop and divides by the number of points less
            // one, so lines with fewer than two points are left out here.
            for (const LineRenderer* l : render->line_renderers())
                if (l->position_count() >= 2) lines.push_back(l);
            for (const ParticleSystem* p : render->particle_systems())
                if (p->particle_count() > 0) particles.push_back(p);
        }
        // Without a directional light the scene gets the default direction and a fixed, slightly
        // warm light, so it is not left with ambient light alone.
        if (!have_light) {
            light_dir = settings.default_light_direction;
            light_color = {0.75f, 0.73f, 0.68f, 1.0f};
        }
        light_dir = light_dir.normalized();
        // Lower depths are drawn first, so higher ones land on top. The stable sort keeps cameras
        // of equal depth in list order, which stops their pictures from changing places between
        // frames.
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    }

    // `kind` is a slot here, so it covers the detail as well. The caller has already chosen the
    // program, the culling and the blending.
    void draw_instances(int kind, const Instance* data, size_t count, RenderStats& stats) {
        const GpuMesh& m = meshes[kind];
        if (!m.vao || count == 0) return;
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        // Giving the buffer new storage each time lets the driver keep the old contents for draws
        // still under way instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), data, GL_STREAM_DRAW);
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++stats.draw_calls;
    }

    // Expects the unlit program in use with its uniforms set. Vertices are taken in sequence
    // without an index buffer, so `mode` decides how they group: threes for GL_TRIANGLES, pairs
    // for GL_LINES.
    void draw_unlit(const std::vector<UnlitVertex>& vertices, GLenum mode, RenderStats& stats) {
        if (vertices.empty()) return;
        glBindVertexArray(unlit_vao);
        glBindBuffer(GL_ARRAY_BUFFER, unlit_vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UnlitVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.draw_calls;
    }

    // Appends a four-cornered shape as triangles 0-1-2 and 0-2-3, so the corners must be given in
    // order round its edge. Without `uvs` each vertex gets the middle of the square, (0.5, 0.5).
    static void quad(std::vector<UnlitVertex>& out, const Vector3 p[4], const Color c[4], bool uvs) {
        static const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], c[i], uvs ? us[i] : 0.5f, uvs ? vs[i] : 0.5f});
    }

    // Turns each segment into a flat strip that faces the eye, so it has to be built anew for each
    // camera. Segments do not share corners; each is a separate quad.
    void build_lines(const Camera& camera, const Vector3& eye) {
        for (const LineRenderer* l : lines) {
            if (!in_mask(camera.culling_mask, l->game_object().layer())) continue;
            const int n = l->position_count();
            Vector3 prev = l->world_position(0);
            for (int i = 1; i < n; ++i) {
                const Vector3 next = l->world_position(i);
                // Width and colour run by point number, not by length along the line. With three
                // points, the second segment goes from 0.5 to 1; widths of 0.2 to 0.1 then give
                // half-widths of 0.075 and 0.05.
                const float t0 = static_cast<float>(i - 1) / static_cast<float>(n - 1);
                const float t1 = static_cast<float>(i) / static_cast<float>(n - 1);
                const Vector3 dir = next - prev;
                // At right angles to both the segment and the view towards its middle, so the
                // strip shows its full width.
                Vector3 side = Vector3::cross(dir, eye - (prev + next) * 0.5f).normalized();
                // A segment aimed straight at the eye has no such direction, as the cross product
                // is zero; the up axis then stands in for the view.
                if (side == Vector3::zero()) side = Vector3::cross(dir, Vector3::up()).normalized();
                const float w0 = 0.5f * (l->start_width + (l->end_width - l->start_width) * t0);
                const float w1 = 0.5f * (l->start_width + (l->end_width - l->start_width) * t1);
                const Color c0 = Color::lerp(l->start_color, l->end_color, t0);
                const Color c1 = Color::lerp(l->start_color, l->end_color, t1);
                const Vector3 p[4] = {prev - side * w0, prev + side * w0, next + side * w1, next - side * w1};
                const Color c[4] = {c0, c0, c1, c1};
                quad(unlit_vertices, p, c, false);
                prev = next;
            }
        }
    }

    // Appends a square for each particle this camera's mask lets through and answers how many
    // there were. The squares lie along the camera's own right and up axes, so they face it
    // whichever way the particle system is turned.
    int build_particles(const Camera& camera) {
        int count = 0;
        const Vector3 right = camera.transform().right(), up = camera.transform().up();
        for (const ParticleSystem* ps : particles) {
            if (!in_mask(camera.culling_mask, ps->game_object().layer())) continue;
            const Color tint = ps->material ? ps->material->color : Color::white();
            const Color base = ps->start_color * tint;
            const Matrix4x4 local = ps->transform().local_to_world_matrix();
            const float h = ps->start_size * 0.5f;
            for (const ParticleSystem::Particle& p : ps->particles()) {
                // Particles in world space stay where they are when their system moves; the others
                // are carried along by its transform. The size is in world units either way, since
                // the transform's scale is not applied to it.
                const Vector3 at = ps->world_space ? p.position : local.multiply_point3x4(p.position);
                Color c = base;
                // Fades evenly over the particle's life: at age 1.5 of 2 a quarter of the alpha is
                // left. A lifetime of zero or less skips the division and keeps the full alpha.
                if (p.lifetime > 0.0f) c.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
                const Vector3 q[4] = {at - right * h - up * h, at + right * h - up * h, at + right * h + up * h,
                                      at - right * h + up * h};
                const Color cs[4] = {c, c, c, c};
                quad(unlit_vertices, q, cs, true);
                ++count;
            }
        }
        return count;
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// Needs the GL context to be current. Answers true at once when already set up; on failure `error`
// says why and draw() goes on drawing nothing.
bool GlRenderer::init(std::string& error) {
    Impl& g = *impl_;
    if (g.ready) return true;
    if (!g.lit.link("#version 330 core\n", error)) return false;
    // Writing the C++ constant into the shader source keeps the size of its arrays equal to the
    // one set_frame() fills.
    const std::string points =
        "#version 330 core\n#define POINT_LIGHTS\n#define MAX_POINT_LIGHTS " + std::to_string(max_point_lights) + "\n";
    if (!g.lit_points.link(points.c_str(), error)) return false;
    g.unlit = link(unlit_vs, unlit_fs, error);
    if (!g.unlit) return false;
    g.unlit_view_proj = glGetUniformLocation(g.unlit, "u_view_proj");
    g.unlit_round = glGetUniformLocation(g.unlit, "u_round");
    g.unlit_eye = glGetUniformLocation(g.unlit, "u_eye");
    g.unlit_fog_color = glGetUniformLocation(g.unlit, "u_fog_color");
    g.unlit_fog = glGetUniformLocation(g.unlit, "u_fog");
    g.panel = link(panel_vs, panel_fs, error);
    if (!g.panel) return false;
    g.panel_mvp = glGetUniformLocation(g.panel, "u_mvp");
    g.panel_texture = glGetUniformLocation(g.panel, "u_texture");
    glGenVertexArrays(1, &g.panel_vao);
    glBindVertexArray(g.panel_vao);
    glGenBuffers(1, &g.panel_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.panel_vbo);
    glGenBuffers(1, &g.panel_ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.panel_ebo);
    vertex_attribute(0, 2, GL_FLOAT, sizeof(PanelVertex), 0);
    vertex_attribute(1, 2, GL_FLOAT, sizeof(PanelVertex), offsetof(PanelVertex, u));
    vertex_attribute(2, 4, GL_UNSIGNED_BYTE, sizeof(PanelVertex), offsetof(PanelVertex, rgba));
    glBindVertexArray(0);

    // Has to exist before the loop, because upload_mesh() ties each mesh's instance attributes to
    // it.
    glGenBuffers(1, &g.instance_vbo);
    for (int slot = 0; slot < mesh_slots; ++slot) g.upload_mesh(slot);

    glGenVertexArrays(1, &g.unlit_vao);
    glBindVertexArray(g.unlit_vao);
    glGenBuffers(1, &g.unlit_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.unlit_vbo);
    vertex_attribute(0, 3, GL_FLOAT, sizeof(UnlitVertex), 0);
    vertex_attribute(1, 4, GL_FLOAT, sizeof(UnlitVertex), offsetof(UnlitVertex, color));
    vertex_attribute(2, 2, GL_FLOAT, sizeof(UnlitVertex), offsetof(UnlitVertex, u));
    glBindVertexArray(0);

    // GL holds on to an error until it is asked for, so this one check covers the buffer and
    // vertex array calls above as well.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    g.ready = true;
    return true;
}

// Only queues the line, in world space; the next draw() shows it once, so a lasting line has to be
// queued again each frame.
void GlRenderer::debug_line(const Vector3& a, const Vector3& b, const Color& color) {
    impl_->debug_vertices.push_back({a, color, 0.5f, 0.5f});
    impl_->debug_vertices.push_back({b, color, 0.5f, 0.5f});
}

void GlRenderer::debug_box(const Bounds& box, const Color& color) {
    const Vector3 lo = box.min(), hi = box.max();
    const auto corner = [&](int i) {
        return Vector3{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    };
    // Bits 1, 2 and 4 of a corner's number choose the high side in x, y and z, and an edge joins
    // two corners that differ in one bit. Going only from a clear bit to a set one gives each of
    // the 12 edges once: corner 5 leads only to 7.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) debug_line(corner(i), corner(i | bit), color);
}

// Draws the whole frame into the bound framebuffer. With no camera in the world the picture is the
// plain dark clear, and has_view_ stays false, so draw_panel() draws nothing either.
void GlRenderer::draw(const World& world, int width, int height) {
    Impl& g = *impl_;
    stats_ = {};
    has_view_ = false;
    if (!g.ready) return;
    width = std::max(width, 1);
    height = std::max(height, 1);

    // ImGui leaves its own state behind; clears obey the scissor and the depth mask.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(no_camera_clear.r, no_camera_clear.g, no_camera_clear.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    Vector3 light_dir;
    Color light_color;
    g.gather(world.system<RenderSystem>(), settings, light_dir, light_color);
    stats_.meshes = static_cast<int>(g.items.size());
    stats_.line_renderers = static_cast<int>(g.lines.size());
    stats_.cameras = static_cast<int>(g.cameras.size());

    for (size_t ci = 0; ci < g.cameras.size(); ++ci) {
        const Camera& cam = *g.cameras[ci];
        Color clear = cam.clear_flags == CameraClearFlags::Skybox ? sky_color : cam.background_color;
        clear.a = 1.0f;
        // Skybox and SolidColor start a fresh picture. Depth keeps the colours, so this camera's
        // meshes land on top of the earlier picture; with any other setting nothing is cleared and
        // both share one depth buffer.
        if (cam.clear_flags == CameraClearFlags::Skybox || cam.clear_flags == CameraClearFlags::SolidColor) {
            glClearColor(clear.r, clear.g, clear.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clear_flags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Matrix4x4 view_proj = cam.projection_matrix() * cam.world_to_camera_matrix();
        const Vector3 eye = cam.transform().position();
        // Overwritten by each camera in turn, so after the loop it describes the one drawn last.
        view_ = {view_proj, eye, cam.transform().forward(), cam.transform().rotation(), cam.culling_mask};
        has_view_ = true;
        // The fog fades to what a camera clears to, so far things melt into the sky.
        const Color fog = cam.clear_flags == CameraClearFlags::Skybox ? sky_color : clear;

        // Opaque meshes, one instanced draw per primitive (and one more for those a point light
        // reaches).
        for (auto& b : g.batches) b.clear();
        for (auto& b : g.point_batches) b.clear();
        g.transparent.clear();
        const Frustum frustum(view_proj);
        // Chosen again for each camera, because it depends on the eye and on what the view takes
        // in.
        PointLightSet points;
        nearest_point_lights(
            g.point_lights, eye, [&](const Vector3& c, float r) { return frustum.sees(c, r); }, points);
        if (ci == 0) stats_.point_lights = points.count;
        // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
        const float pixels = cam.orthographic
                                 ? 0.5f * static_cast<float>(height) / std::max(cam.orthographic_size, 1e-4f)
                                 : 0.5f * static_cast<float>(height) /
                                       std::tan(std::clamp(cam.field_of_view, 1.0f, 179.0f) * 0.5f * mathf::deg2rad);
        for (MeshItem& item : g.items) {
            if (!in_mask(cam.culling_mask, item.layer) || !frustum.sees(item.position, item.radius)) continue;
            // Size on screen does not depend on distance in an orthographic view, so 1 leaves it
            // alone. The lower limit keeps the division below finite when the eye sits at the
            // mesh's centre.
            const float distance = cam.orthographic ? 1.0f : std::max((item.position - eye).magnitude(), 1e-3f);
            // At 720 pixels high and a 60 degree view, `pixels` is about 624. A round radius of
            // 0.5 within a sphere of 0.87 measures 31 and 54 pixels at distance 10 (full), 16 and
            // 27 at 20 (low), and about 3.1 at 100 for the round part (tiny).
            const MeshDetail detail = item.round_radius * pixels / distance < tiny_below_pixels ? MeshDetail::tiny
                                      : item.radius * pixels / distance < coarse_below_pixels   ? MeshDetail::low
                                                                                                : MeshDetail::full;
            item.slot = slot_of(item.kind, detail);
            item.point_lit = points.count > 0 && points.reaches(item.position, item.radius);
            if (item.point_lit && ci == 0) ++stats_.point_lit_meshes;
            if (item.transparent) {
                g.transparent.push_back(&item);
            } else {
                (item.point_lit ? g.point_batches : g.batches)[item.slot * 2 + (item.mirrored ? 1 : 0)].push_back(
                    item.instance);
            }
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // The fog ends no later than the far plane, so a mesh has faded out before it is clipped:
        // an end of 500 with a far plane at 300 becomes 300.
        const LitFrame frame{&view_proj,       eye, light_dir,          light_color,
                             settings.ambient, fog, settings.fog_start, std::min(settings.fog_end, cam.far_clip_plane),
                             &points};
        // The order matters: set_frame() leaves its program in use, and the first draw_batches()
        // below relies on that being the plain one.
        if (points.count > 0) set_frame(g.lit_points, frame);
        set_frame(g.lit, frame);
        // Faces turned away from the camera are culled: on a software rasteriser every triangle
        // set up costs, seen or not. Planes and quads have one side, lit from either. The world
        // is left-handed and so is the screen (x right, y up, depth in), so a face whose
        // cross(b - a, c - a) points at the camera runs clockwise on it; a mirror turns that round.
        const auto draw_batches = [&](std::array<std::vector<Instance>, batch_count>& batches) {
            for (int b = 0; b < batch_count; ++b) {
                if (batches[b].empty()) continue;
                // Undoes slot * 2 + mirrored: batch 15 is slot 7, mirrored, and gets the opposite
                // front face.
                const int slot = b / 2;
                if (closed_mesh(slot)) {
                    glEnable(GL_CULL_FACE);
                    glFrontFace(b % 2 ? GL_CCW : GL_CW);
                } else {
                    glDisable(GL_CULL_FACE);
                }
                g.draw_instances(slot, batches[b].data(), batches[b].size(), stats_);
            }
        };
        draw_batches(g.batches);
        if (points.count > 0) {
            glUseProgram(g.lit_points.id);
            draw_batches(g.point_batches);
        }
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);

        // See-through meshes, farthest first, over what is already drawn; all their faces, so
        // the far side shows through the near one.
        glEnable(GL_BLEND);
        // Alpha has its own factors so that blending over an opaque picture leaves it opaque: 0.5
        // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (!g.transparent.empty()) {
            // Sorted by centre, which needs no square root to compare. Large meshes that cross
            // each other can still blend in the wrong order, as whole meshes are sorted and not
            // their triangles.
            std::stable_sort(g.transparent.begin(), g.transparent.end(), [&](const MeshItem* a, const MeshItem* b) {
                return (a->position - eye).sqr_magnitude() > (b->position - eye).sqr_magnitude();
            });
            // Still tested against the opaque meshes, but without writing depth, so one
            // see-through mesh does not cut away another that is drawn after it.
            glDepthMask(GL_FALSE);
            GLuint program = 0;
            for (const MeshItem* item : g.transparent) {
                // The order by distance mixes both variants, so meshes are drawn one at a time and
                // the program changes only where neighbours differ. Starting from 0 makes the
                // first mesh set it.
                const GLuint wanted = item->point_lit ? g.lit_points.id : g.lit.id;
                if (wanted != program) glUseProgram(program = wanted);
                g.draw_instances(item->slot, &item->instance, 1, stats_);
            }
            glDepthMask(GL_TRUE);
        }

        // Lines and particles, unlit.
        glUseProgram(g.unlit);
        glUniformMatrix4fv(g.unlit_view_proj, 1, GL_FALSE, view_proj.data());
        glUniform3f(g.unlit_eye, eye.x, eye.y, eye.z);
        glUniform3f(g.unlit_fog_color, fog.r, fog.g, fog.b);
        glUniform2f(g.unlit_fog, settings.fog_start, std::min(settings.fog_end, cam.far_clip_plane));
        g.unlit_vertices.clear();
        g.build_lines(cam, eye);
        glUniform1i(g.unlit_round, 0);
        // Lines still write depth, so they can hide the particles behind them.
        g.draw_unlit(g.unlit_vertices, GL_TRIANGLES, stats_);
        // Lines and particles share this vector but need different values of u_round, so the lines
        // are drawn before it is filled again.
        g.unlit_vertices.clear();
        const int drawn = g.build_particles(cam);
        if (ci == 0) stats_.particles = drawn;
        // Particles are not sorted, so writing depth would let a near one cut out those behind it
        // that come later.
        glDepthMask(GL_FALSE);
        glUniform1i(g.unlit_round, 1);
        g.draw_unlit(g.unlit_vertices, GL_TRIANGLES, stats_);
        glDepthMask(GL_TRUE);

        // Debug shapes through everything, with the camera drawn last (usually the main one).
        if (ci + 1 == g.cameras.size() && !g.debug_vertices.empty()) {
            glDisable(GL_DEPTH_TEST);
            glUniform1i(g.unlit_round, 0);
            // Puts the start of the fog far beyond any scene, so debug lines keep their own colour
            // at a distance.
            glUniform2f(g.unlit_fog, 1e9f, 2e9f);
            g.draw_unlit(g.debug_vertices, GL_LINES, stats_);
        }
    }
    // Emptied even when no camera was there to show them, so the queue does not grow from frame to
    // frame.
    g.debug_vertices.clear();
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// Blocks until GL has carried out all commands issued so far.
void GlRenderer::finish() { glFinish(); }

// Draws flat shapes, whose vertices lie in the z = 0 plane of `model`, into the view of the last
// camera of the latest draw(). They are tested against the depth that draw left behind, so the
// scene can hide them. Without such a view, or with empty data, nothing happens.
void GlRenderer::draw_panel(const Matrix4x4& model, const PanelVertex* vertices, size_t vertex_count,
                            const uint16_t* indices, size_t index_count, const PanelDraw* draws, size_t draw_count) {
    Impl& g = *impl_;
    if (!g.ready || !has_view_ || vertex_count == 0 || index_count == 0) return;
    const Matrix4x4 mvp = view_.view_proj * model;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);  // panels lie flat: nothing of theirs should hide what comes later
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.panel);
    glUniformMatrix4fv(g.panel_mvp, 1, GL_FALSE, mvp.data());
    glUniform1i(g.panel_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.panel_vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.panel_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_count * sizeof(PanelVertex)), vertices,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.panel_ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_count * sizeof(uint16_t)), indices,
                 GL_STREAM_DRAW);
    for (size_t i = 0; i < draw_count; ++i) {
        const PanelDraw& d = draws[i];
        // Skips empty draws and ones that would read past the indices just uploaded: with 12
        // indices, first 6 and count 6 is drawn, count 9 is not.
        if (d.count == 0 || d.first + d.count > index_count) continue;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(d.texture));
        // GL wants the start as an offset in bytes, so index 6 of the 16-bit indices becomes 12.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(d.first) * sizeof(uint16_t)));
        ++stats_.draw_calls;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void DesktopRenderSystem::render(World& world) {
    const Vector2 size = Screen::size_of(world);
    // Has to be a named local: it then lives until the function returns and covers the whole draw,
    // where an unnamed temporary would end before draw() began.
    const RenderInterpolation::Shown between_steps(smooth_, world);
    renderer_.draw(world, static_cast<int>(size.x), static_cast<int>(size.y));
    ++frames_;
}

}  // namespace engine::desktop
