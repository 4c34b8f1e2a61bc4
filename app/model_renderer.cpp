#include "app/model_renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/gl_frame.h"
#include "app/section_caps.h"
#include "model/frame_walk.h"
#include "model/merged_faces.h"
#include "model/outward.h"
#include "modelli/elements/element_generation.h"
#include "modelli/platform/platform.h"
#include "modelli/render/projection.h"

namespace scene {

namespace {

// Every entry point past the ones the cell-by-cell frame calls, looked up
// from the context, so that a GL without them (or the tests' recording
// one) is met when the program runs, not when it links.
struct Gl {
  PFNGLGENBUFFERSPROC GenBuffers;
  PFNGLBINDBUFFERPROC BindBuffer;
  PFNGLBUFFERDATAPROC BufferData;
  PFNGLDELETEBUFFERSPROC DeleteBuffers;
  PFNGLCREATESHADERPROC CreateShader;
  PFNGLSHADERSOURCEPROC ShaderSource;
  PFNGLCOMPILESHADERPROC CompileShader;
  PFNGLGETSHADERIVPROC GetShaderiv;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
  PFNGLDELETESHADERPROC DeleteShader;
  PFNGLCREATEPROGRAMPROC CreateProgram;
  PFNGLATTACHSHADERPROC AttachShader;
  PFNGLLINKPROGRAMPROC LinkProgram;
  PFNGLGETPROGRAMIVPROC GetProgramiv;
  PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
  PFNGLUSEPROGRAMPROC UseProgram;
  PFNGLDELETEPROGRAMPROC DeleteProgram;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
  PFNGLUNIFORM1IPROC Uniform1i;
  void(APIENTRY* VertexPointer)(GLint, GLenum, GLsizei, const void*);
  void(APIENTRY* NormalPointer)(GLenum, GLsizei, const void*);
  void(APIENTRY* TexCoordPointer)(GLint, GLenum, GLsizei, const void*);
  void(APIENTRY* EnableClientState)(GLenum);
  void(APIENTRY* DisableClientState)(GLenum);
  void(APIENTRY* DrawArrays)(GLenum, GLint, GLsizei);
  GLboolean(APIENTRY* IsEnabled)(GLenum);
  void(APIENTRY* GetLightfv)(GLenum, GLenum, GLfloat*);
  void(APIENTRY* GetMaterialfv)(GLenum, GLenum, GLfloat*);
  void(APIENTRY* GetIntegerv)(GLenum, GLint*);
  void(APIENTRY* GetFloatv)(GLenum, GLfloat*);
  void(APIENTRY* CullFace)(GLenum);
  void(APIENTRY* LoadMatrixf)(const GLfloat*);
  void(APIENTRY* Finish)();
};

template <class F>
bool look_up(F& f, const char* name) {
  f = reinterpret_cast<F>(platform::get_proc_address(name));
  return f != nullptr;
}

bool look_up_all(Gl& g) {
  return look_up(g.GenBuffers, "glGenBuffers") && look_up(g.BindBuffer, "glBindBuffer") &&
         look_up(g.BufferData, "glBufferData") && look_up(g.DeleteBuffers, "glDeleteBuffers") &&
         look_up(g.CreateShader, "glCreateShader") && look_up(g.ShaderSource, "glShaderSource") &&
         look_up(g.CompileShader, "glCompileShader") && look_up(g.GetShaderiv, "glGetShaderiv") &&
         look_up(g.GetShaderInfoLog, "glGetShaderInfoLog") && look_up(g.DeleteShader, "glDeleteShader") &&
         look_up(g.CreateProgram, "glCreateProgram") && look_up(g.AttachShader, "glAttachShader") &&
         look_up(g.LinkProgram, "glLinkProgram") && look_up(g.GetProgramiv, "glGetProgramiv") &&
         look_up(g.GetProgramInfoLog, "glGetProgramInfoLog") && look_up(g.UseProgram, "glUseProgram") &&
         look_up(g.DeleteProgram, "glDeleteProgram") && look_up(g.GetUniformLocation, "glGetUniformLocation") &&
         look_up(g.Uniform1i, "glUniform1i") && look_up(g.VertexPointer, "glVertexPointer") &&
         look_up(g.NormalPointer, "glNormalPointer") && look_up(g.TexCoordPointer, "glTexCoordPointer") &&
         look_up(g.EnableClientState, "glEnableClientState") && look_up(g.DisableClientState, "glDisableClientState") &&
         look_up(g.DrawArrays, "glDrawArrays") && look_up(g.IsEnabled, "glIsEnabled") &&
         look_up(g.GetLightfv, "glGetLightfv") && look_up(g.GetMaterialfv, "glGetMaterialfv") &&
         look_up(g.GetIntegerv, "glGetIntegerv") && look_up(g.GetFloatv, "glGetFloatv") &&
         look_up(g.CullFace, "glCullFace") && look_up(g.LoadMatrixf, "glLoadMatrixf") && look_up(g.Finish, "glFinish");
}

// The position as the fixed pipeline transforms it (ftransform), so that
// depths, and the outline drawn over the faces, agree with the cell-by-cell
// frame; the clip vertex in eye space for a section's user clip plane. The
// ways to the light and to the eye are affine in the position, so their
// interpolation across a triangle is exact, as is the normal's: every
// triangle lies in one face.
constexpr const char* VERTEX_SHADER = R"(#version 120
varying vec3 normal;
varying vec3 to_light;
varying vec3 to_eye;
varying float reversed;
void main() {
  vec4 eye = gl_ModelViewMatrix * gl_Vertex;
  vec3 p = eye.xyz / eye.w;
  vec4 light = gl_LightSource[0].position;
  // Each triangle lies in one face: its normal is the same at its three
  // corners, and stays of unit length across it.
  normal = normalize(gl_NormalMatrix * gl_Normal);
  to_light = light.w == 0.0 ? light.xyz : light.xyz / light.w - p;
  to_eye = -p;
  gl_TexCoord[0] = gl_MultiTexCoord0;
  reversed = gl_MultiTexCoord0.p;
  gl_ClipVertex = eye;
  gl_Position = ftransform();
}
)";

// The fixed pipeline's light equation for light 0, per pixel, from GL's own
// products of the light and the material: the scene's colour, the light's
// ambient, diffuse and specular terms and its attenuation, the normal turned
// for a back face (two-sided lighting, with the back products where the
// back material differs: the face's back as generation wound it, which a
// face wound the other way to look out marks), the eye at the origin (a
// local viewer); the sum clamped, its alpha the material's diffuse alpha,
// then modulated by the texture, as GL_MODULATE does. Each term GL's state
// leaves out is left out of the program by a definition, not by a branch:
// llvmpipe pays for every branch on every pixel.
constexpr const char* FRAGMENT_SHADER = R"(
uniform sampler2D picture;
varying vec3 normal;
varying vec3 to_light;
varying vec3 to_eye;
varying float reversed;
#ifdef TWO_MATERIALS
#define FRONT (gl_FrontFacing != (reversed > 0.5))
#define PRODUCT(name) (FRONT ? gl_FrontLightProduct[0].name : gl_BackLightProduct[0].name)
#define MATERIAL(name) (FRONT ? gl_FrontMaterial.name : gl_BackMaterial.name)
#define SCENE (FRONT ? gl_FrontLightModelProduct.sceneColor : gl_BackLightModelProduct.sceneColor)
#else
#define PRODUCT(name) gl_FrontLightProduct[0].name
#define MATERIAL(name) gl_FrontMaterial.name
#define SCENE gl_FrontLightModelProduct.sceneColor
#endif
void main() {
#ifdef LIT
  vec3 n = gl_FrontFacing ? normal : -normal;
  float d = length(to_light);
  vec3 l = to_light / d;
  float n_l = max(dot(n, l), 0.0);
  vec4 sum = PRODUCT(ambient) + n_l * PRODUCT(diffuse);
#ifdef SHINY
  float n_h = max(dot(n, normalize(l + normalize(to_eye))), 0.0);
  float shininess = MATERIAL(shininess);
  sum += (n_l > 0.0 ? (shininess == 0.0 ? 1.0 : pow(n_h, shininess)) : 0.0) * PRODUCT(specular);
#endif
#ifdef ATTENUATED
  sum /= gl_LightSource[0].constantAttenuation + gl_LightSource[0].linearAttenuation * d +
         gl_LightSource[0].quadraticAttenuation * d * d;
#endif
  vec4 color = clamp(SCENE + sum, 0.0, 1.0);
  color.a = MATERIAL(diffuse).a;
#else
  vec4 color = gl_Color;
#endif
#ifdef TEXTURED
  color *= texture2D(picture, gl_TexCoord[0].st);
#endif
  gl_FragColor = color;
}
)";

// The terms a program has, a bit each.
enum Terms : unsigned { LIT = 1, TEXTURED = 2, SHINY = 4, ATTENUATED = 8, TWO_MATERIALS = 16, ALL_TERMS = 32 };
constexpr const char* TERM_NAMES[] = {"LIT", "TEXTURED", "SHINY", "ATTENUATED", "TWO_MATERIALS"};

// One face group of a mesh and its triangles in the buffer.
struct Group {
  model::FaceGroup group;
  GLint first;
  GLsizei count;
};

// A mesh is kept by what it was made from, shared by every placement that
// makes the same one: whatever element, its record's edits, its bounds,
// depth and texture scales (the textures are bound as it is drawn).
struct Mesh {
  GLuint buffer = 0;
  std::vector<Group> groups;
  size_t triangles = 0, bytes = 0;
  float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};  // the box its faces fill, in element space
  uint64_t seen = 0;                              // the last frame a placement used it
};

// The most a generation can begin: one group for each kind of face.
constexpr size_t MOST_GROUPS = 4;

// What a placement used last: its mesh, while its drawing and its record
// have not changed since.
struct Use {
  uint64_t placement_revision = 0, record_revision = 0;
  Mesh* mesh = nullptr;
  uint64_t seen = 0;
};

// One placement of a frame, drawn once the walk has placed them all: its
// mesh, where it is (its model-view matrix), the textures its groups show
// (those the walk's order leaves bound), the faces left out, and how near
// its nearest corner comes.
struct Drawn {
  const Mesh* mesh;
  GLfloat matrix[16];
  GLuint textures[MOST_GROUPS];
  GLenum cull;
  float nearest;
};

// Meshes no placement uses any longer are kept up to this many bytes, the
// last used first: what undo and redo of the last few acts need again.
constexpr size_t KEPT_BYTES = size_t{64} << 20;

constexpr int FLOATS_PER_VERTEX = 9;

// A placement's merged faces as triangles, each wound to look out of its
// slab, so that only the faces turned towards the eye need be drawn: the
// position, the normal (turned with the face, so that its light is the one
// the face had as generation wound it), the texture coordinates and 1 for
// a face turned, one vertex after another.
class MeshBuilder final : public model::MergedSink {
 public:
  MeshBuilder(const elements::TGLELEMENTBUILDING& e, float depth, std::vector<float>& out, Mesh& mesh)
      : outward_(e, depth), out_(out), mesh_(mesh) {}
  void begin_group(int slot, uint32_t) override {
    mesh_.groups.push_back({model::group_of_slot(slot), count(), 0});
    ++group_;
  }
  void quad(const elements::GeneratedQuad& q) override {
    // Split as GL splits a quad.
    constexpr uint32_t SPLIT[6] = {0, 1, 2, 0, 2, 3};
    polygon(q, q.v, 4, SPLIT, 2);
  }
  // Wound to look out, both ways where Outward::both_ways() says; a
  // triangle without area draws no pixel and is dropped. Each is lit with
  // the normal generation gave its face, or where that has none (its first
  // three corners in a line), with its own.
  void polygon(const elements::GeneratedQuad& first, const elements::GeneratedVertex* rim, size_t,
               const uint32_t* triangles, size_t count_) override {
    const model::Outward::Facing facing = outward_.quad(model::face_in_order(group_), first);
    const bool generated = first.nx != 0 || first.ny != 0 || first.nz != 0;
    for (const bool turned : {facing.reverse, !facing.reverse}) {
      for (size_t k = 0; k < count_; ++k) {
        const uint32_t* t = triangles + 3 * k;
        float n[3];
        if (!model::winding_normal(rim[t[0]], rim[t[1]], rim[t[2]], n)) continue;
        if (generated) n[0] = first.nx, n[1] = first.ny, n[2] = first.nz;
        if (turned) n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
        triangle(rim[t[0]], rim[t[turned ? 2 : 1]], rim[t[turned ? 1 : 2]], n, turned);
      }
      if (!model::Outward::both_ways(facing, true)) break;
    }
  }

 private:
  GLint count() const { return static_cast<GLint>(out_.size() / FLOATS_PER_VERTEX); }
  void vertex(const elements::GeneratedVertex& v, const float* n, bool turned) {
    out_.insert(out_.end(), {v.x, v.y, v.z, n[0], n[1], n[2], v.s, v.t, turned ? 1.0f : 0.0f});
    const float at[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
      mesh_.low[k] = out_.size() == FLOATS_PER_VERTEX ? at[k] : std::min(mesh_.low[k], at[k]);
      mesh_.high[k] = out_.size() == FLOATS_PER_VERTEX ? at[k] : std::max(mesh_.high[k], at[k]);
    }
  }
  void triangle(const elements::GeneratedVertex& a, const elements::GeneratedVertex& b,
                const elements::GeneratedVertex& c, const float* n, bool turned) {
    vertex(a, n, turned), vertex(b, n, turned), vertex(c, n, turned);
    mesh_.groups.back().count += 3;
  }
  model::Outward outward_;
  int group_ = -1;
  std::vector<float>& out_;
  Mesh& mesh_;
};

void model_projection() {
  render::OPENGL_I2D(0.0, 0.0, 0.0, 0.0);
  render::OPENGL_INIT(100.0, 0.0, 0.0, 0.0, 0.0);
}

}  // namespace

struct ModelRenderer::State {
  Gl gl{};
  bool tried = false, ready = false;
  bool caps = true;  // a section's caps drawn
  // The programs made so far, by their terms; 0: not made yet. One that
  // could not be made is not tried again.
  GLuint programs[ALL_TERMS] = {};
  bool failed[ALL_TERMS] = {};
  unsigned terms = 0;                            // the frame's, but TEXTURED
  std::unordered_map<std::string, Mesh> meshes;  // by what they were made from
  std::unordered_map<uint64_t, Use> uses;        // by placement id
  std::string key;                               // reused while keys are made
  std::vector<float> vertices;                   // reused while meshes are made
  // Each element's edits in the order a frame makes them, as of a revision.
  model::ElementEdits edits;
  uint64_t edits_revision = UINT64_MAX;
  // The frame's placements in view, then their order of drawing.
  std::vector<Drawn> drawn;
  std::vector<uint32_t> order;
  uint64_t frame = 0;
  size_t triangles = 0, made = 0;
  uint64_t swept = UINT64_MAX;  // the document revision meshes were last swept at
  // The texture bound, and whether texturing is on: no texture object
  // bound (name 0, never complete) textures nothing, as the fixed
  // pipeline does. The program in use.
  GLint bound = 0;
  bool texturing = false;
  GLuint in_use = 0;
  GLint cull_mode = GL_BACK;  // the frame's
  GLfloat projection[16];     // the frame's

  // Shows a texture, or none, with the program that textures or not.
  void show(GLuint texture) {
    if (static_cast<GLint>(texture) != bound) glBindTexture(GL_TEXTURE_2D, texture);
    bound = static_cast<GLint>(texture);
    use(terms | (texturing && bound != 0 ? unsigned{TEXTURED} : 0u));
  }

  GLuint shader(GLenum kind, const std::string& source) {
    const GLuint s = gl.CreateShader(kind);
    const char* text = source.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint done = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &done);
    if (done == 0) {
      char log[1024] = "";
      gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
      std::fprintf(stderr, "modelli: the light's shader does not compile here: %s\n", log);
      gl.DeleteShader(s);
      return 0;
    }
    return s;
  }

  // Once, with the first frame's context current. Mesa's software
  // rasteriser takes scratch memory for every frame of meshes and gives it
  // back after it. With malloc's defaults, until the program happens to
  // free a large block, blocks from 128 KiB are mapped and unmapped and the
  // heap's top goes back to the system each time, so that every frame
  // faults its pages in again: most of a large model's frame. Blocks come
  // from the heap up to 32 MiB, and freed memory is kept up to 128 MiB.
  // (The house's frame, cell by cell, is left with the defaults it was
  // measured with.)
  void start() {
    tried = true;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    if (!look_up_all(gl)) {
      std::fprintf(stderr,
                   "modelli: this GL has no shaders or vertex buffers: the model is drawn cell by cell, "
                   "its faces not merged\n");
      return;
    }
    ready = program_for(LIT | TEXTURED) != 0;
    if (!ready) std::fprintf(stderr, "modelli: the model is drawn cell by cell, its faces not merged\n");
  }

  // The program with these terms, made the first time it is asked for; 0
  // when it cannot be made.
  GLuint program_for(unsigned t) {
    if (programs[t] != 0 || failed[t]) return programs[t];
    failed[t] = true;
    std::string fragment_source = "#version 120\n";
    for (unsigned k = 0; k < std::size(TERM_NAMES); ++k)
      if ((t & (1u << k)) != 0) fragment_source += std::string("#define ") + TERM_NAMES[k] + "\n";
    fragment_source += FRAGMENT_SHADER;
    const GLuint vertex = shader(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fragment = shader(GL_FRAGMENT_SHADER, fragment_source);
    if (vertex == 0 || fragment == 0) return 0;
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
      char log[1024] = "";
      gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
      std::fprintf(stderr, "modelli: the light's shader does not link here: %s\n", log);
      return 0;
    }
    // A uniform is set on the program in use: the one in use is put back.
    GLint current = 0;
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &current);
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "picture"), 0);
    gl.UseProgram(static_cast<GLuint>(current));
    failed[t] = false;
    programs[t] = program;
    return program;
  }

  // A program that cannot be made leaves the fixed pipeline drawing the
  // meshes, lit per vertex.
  void use(unsigned t) {
    const GLuint program = program_for(t);
    if (program != in_use) gl.UseProgram(program);
    in_use = program;
  }

  // What placement i's mesh is made from, into key.
  void key_of(const model::Document& d, size_t i) {
    if (edits_revision != d.revision()) {
      edits = model::edits_by_element(d.model());
      edits_revision = d.revision();
    }
    model::drawing_key(d.model(), edits, i, key);
  }

  // The mesh of placement i as it is now: looked up again when the
  // placement or its element changed, made when no mesh kept is made from
  // the same.
  Mesh& mesh_of(const model::Document& d, size_t i, const model::FramePlacement& p) {
    const model::Placement& placement = d.model().placements[i];
    Use& use = uses[d.placement_id(i)];
    use.seen = frame;
    const uint64_t placement_revision = d.placement_revision(i), record_revision = d.record_revision(placement.element);
    if (use.mesh != nullptr && use.placement_revision == placement_revision && use.record_revision == record_revision) {
      use.mesh->seen = frame;
      return *use.mesh;
    }
    use.placement_revision = placement_revision, use.record_revision = record_revision;
    key_of(d, i);
    Mesh& mesh = meshes[key];
    use.mesh = &mesh;
    mesh.seen = frame;
    if (mesh.buffer != 0) return mesh;
    ++made;
    vertices.clear();
    mesh.groups.clear();
    elements::SETELEMENTFORBUILDING(*p.element, p.minx, p.miny, p.maxx, p.maxy, p.textures[0], p.textures[1],
                                    p.textures[2]);
    MeshBuilder builder(*p.element, p.depth, vertices, mesh);
    model::FaceMerger merger(*p.element, builder);
    const float* t = p.scales;
    elements::generate_element_geometry(*p.element, p.depth, t[0], t[1], t[2], t[3], t[4], t[5], merger);
    merger.finish();
    if (mesh.buffer == 0) gl.GenBuffers(1, &mesh.buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
    mesh.bytes = vertices.size() * sizeof(float);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.bytes), vertices.data(), GL_STATIC_DRAW);
    mesh.triangles = vertices.size() / (3 * FLOATS_PER_VERTEX);
    return mesh;
  }

  struct Frame;

  // The vertex arrays a mesh is drawn from.
  static constexpr GLenum ARRAYS[3] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY};

  // What a frame from meshes changes of GL's state that a frame drawn cell
  // by cell leaves alone, as the frame found it.
  struct Saved {
    GLint program = 0, array_buffer = 0;
    GLboolean arrays[3] = {};
  };

  // Set up the render state: the light's program for the frame's terms and
  // the meshes' arrays on; what was there before kept for the restore.
  Saved set_up_render_state() {
    Saved saved;
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &saved.program);
    in_use = static_cast<GLuint>(saved.program);
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &saved.array_buffer);
    for (size_t k = 0; k < std::size(ARRAYS); ++k) saved.arrays[k] = gl.IsEnabled(ARRAYS[k]);
    gl.GetIntegerv(GL_CULL_FACE_MODE, &cull_mode);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    texturing = gl.IsEnabled(GL_TEXTURE_2D);
    terms = light_terms();
    use(terms | (texturing && bound != 0 ? unsigned{TEXTURED} : 0u));
    for (const GLenum array : ARRAYS) gl.EnableClientState(array);
    return saved;
  }

  // Restore modified GL state. What draws after the frame (the outline, the
  // plane's grid, the status bar's picture over the swap) is drawn by the
  // fixed pipeline from glBegin: our program would light it as a face of a
  // mesh, and an array left on would be read by the next glDrawArrays of
  // anyone. The arrays point at no buffer again, as GL starts them and a
  // frame cell by cell leaves them: a buffer of ours may be deleted by the
  // next edit or by release(). The texture bound stays as generation
  // leaves it, the last group's.
  void restore_render_state(const Saved& saved) {
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.VertexPointer(4, GL_FLOAT, 0, nullptr);
    gl.NormalPointer(GL_FLOAT, 0, nullptr);
    gl.TexCoordPointer(4, GL_FLOAT, 0, nullptr);
    for (size_t k = std::size(ARRAYS); k-- > 0;)
      if (saved.arrays[k] == GL_FALSE) gl.DisableClientState(ARRAYS[k]);
    gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(saved.array_buffer));
    gl.UseProgram(static_cast<GLuint>(saved.program));
  }

  // Around each placement GL is set as generation sets it around an
  // element: both sides lit; culling off where the placement's backs may
  // show, else of the faces whose backs the view turns to the eye. After
  // it, as generation leaves it: culling on, one side lit, and the frame's
  // own cull mode back.
  void set_up_placement(GLenum cull) const {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    if (cull == 0) glDisable(GL_CULL_FACE);
    if (cull != 0 && static_cast<GLint>(cull) != cull_mode) gl.CullFace(cull);
  }
  void restore_placement(GLenum cull) const {
    if (cull != 0 && static_cast<GLint>(cull) != cull_mode) gl.CullFace(static_cast<GLenum>(cull_mode));
    glEnable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  }

  // The terms of the light's equation GL's state makes count now: light at
  // all, the specular one only where the light and a material both shine,
  // the attenuation only for a light with a position and other than 1, the
  // back products only where the back material differs.
  unsigned light_terms() {
    if (!gl.IsEnabled(GL_LIGHTING)) return 0;
    GLfloat light[4], position[4], constant = 1, linear = 0, quadratic = 0;
    gl.GetLightfv(GL_LIGHT0, GL_SPECULAR, light);
    gl.GetLightfv(GL_LIGHT0, GL_POSITION, position);
    gl.GetLightfv(GL_LIGHT0, GL_CONSTANT_ATTENUATION, &constant);
    gl.GetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &linear);
    gl.GetLightfv(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, &quadratic);
    bool shines = false, differ = false;
    for (const GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS}) {
      GLfloat front[4] = {}, back[4] = {};
      gl.GetMaterialfv(GL_FRONT, what, front);
      gl.GetMaterialfv(GL_BACK, what, back);
      for (int k = 0; k < 4; ++k) {
        differ |= front[k] != back[k];
        if (what == GL_SPECULAR && k < 3) shines |= (front[k] != 0 || back[k] != 0) && light[k] != 0;
      }
    }
    unsigned t = LIT;
    if (shines) t |= SHINY;
    if (position[3] != 0 && (constant != 1 || linear != 0 || quadratic != 0)) t |= ATTENUATED;
    if (differ) t |= TWO_MATERIALS;
    return t;
  }

  // Which faces of a placement to leave out, if any, from its model-view
  // matrix m and its box in the eye's space: the backs of its faces are
  // hidden behind their fronts, but not when a section opens the slabs, nor
  // when its box comes near enough to the eye for the near plane to cut
  // into a slab, or the eye to be inside one (near: within twice the
  // distance to the near plane's corners), nor when the view's scale
  // flattens the model. A view that mirrors it turns every face's winding
  // on the screen: the backs are then the faces GL takes for fronts (and
  // lights as backs, as it lights generation's).
  GLenum culled(const GLfloat* m, const float* low, const float* high, const double* cut) const {
    if (cut != nullptr) return 0;
    const double turn = double{m[0]} * (double{m[5]} * m[10] - double{m[9]} * m[6]) -
                        double{m[4]} * (double{m[1]} * m[10] - double{m[9]} * m[2]) +
                        double{m[8]} * (double{m[1]} * m[6] - double{m[5]} * m[2]);
    if (turn == 0) return 0;
    const GLenum backs = turn > 0 ? GL_BACK : GL_FRONT;
    const GLfloat* p = projection;
    // A plan sees along -z from no point: only a box that reaches its near
    // plane shows its inside.
    if (p[11] == 0) return high[2] < (-1 - p[14]) / p[10] ? backs : 0;
    const float near = p[14] / (p[10] - 1);
    const float half_width = near / p[0], half_height = near / p[5];
    const float reach = 2 * std::sqrt(near * near + half_width * half_width + half_height * half_height);
    for (int k = 0; k < 3; ++k)
      if (low[k] - reach > 0 || high[k] + reach < 0) return backs;
    return 0;
  }

  // Whether a box, its corners taken through the model-view matrix m and
  // the projection, lies wholly beyond one side of the view.
  bool outside_view(const GLfloat* m, const Mesh& mesh) const {
    unsigned inside[6] = {};
    for (int corner = 0; corner < 8; ++corner) {
      const float v[3] = {(corner & 1) != 0 ? mesh.high[0] : mesh.low[0],
                          (corner & 2) != 0 ? mesh.high[1] : mesh.low[1],
                          (corner & 4) != 0 ? mesh.high[2] : mesh.low[2]};
      float eye[4], clip[4];
      for (int k = 0; k < 4; ++k) eye[k] = m[k] * v[0] + m[4 + k] * v[1] + m[8 + k] * v[2] + m[12 + k];
      for (int k = 0; k < 4; ++k)
        clip[k] = projection[k] * eye[0] + projection[4 + k] * eye[1] + projection[8 + k] * eye[2] +
                  projection[12 + k] * eye[3];
      for (int k = 0; k < 3; ++k) {
        inside[2 * k] += clip[k] >= -clip[3];
        inside[2 * k + 1] += clip[k] <= clip[3];
      }
    }
    for (const unsigned n : inside)
      if (n == 0) return true;
    return false;
  }

  // Draws the frame's placements nearest first, so that the depth test
  // keeps llvmpipe from shading what a nearer one hides; each group with
  // the texture the walk's order gave it, and the texture the walk left
  // bound bound again after them.
  void draw_placements() {
    order.resize(drawn.size());
    for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return drawn[a].nearest > drawn[b].nearest; });
    const GLint left_bound = bound;
    glPushMatrix();
    for (const uint32_t k : order) {
      const Drawn& d = drawn[k];
      const Mesh& mesh = *d.mesh;
      gl.LoadMatrixf(d.matrix);
      set_up_placement(d.cull);
      gl.BindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
      constexpr GLsizei STRIDE = FLOATS_PER_VERTEX * sizeof(float);
      gl.VertexPointer(3, GL_FLOAT, STRIDE, nullptr);
      gl.NormalPointer(GL_FLOAT, STRIDE, reinterpret_cast<const void*>(3 * sizeof(float)));
      gl.TexCoordPointer(3, GL_FLOAT, STRIDE, reinterpret_cast<const void*>(6 * sizeof(float)));
      for (size_t g = 0; g < mesh.groups.size(); ++g) {
        if (mesh.groups[g].count == 0) continue;
        show(d.textures[g]);
        gl.DrawArrays(GL_TRIANGLES, mesh.groups[g].first, mesh.groups[g].count);
      }
      triangles += mesh.triangles;
      restore_placement(d.cull);
    }
    glPopMatrix();
    if (bound != left_bound) show(static_cast<GLuint>(left_bound));
  }

  // After a change: placements no longer in the model forgotten, and meshes
  // no placement uses kept while they fit in KEPT_BYTES, the last used
  // first.
  void sweep() {
    std::erase_if(uses, [&](const auto& use) { return use.second.seen != frame; });
    std::vector<std::pair<uint64_t, Mesh*>> unused;
    for (auto& [key_, mesh] : meshes)
      if (mesh.seen != frame) unused.emplace_back(mesh.seen, &mesh);
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    size_t kept = 0;
    for (const auto& [seen, mesh] : unused) {
      kept += mesh->bytes;
      if (kept > KEPT_BYTES) mesh->seen = 0;
    }
    std::erase_if(meshes, [&](auto& entry) {
      if (entry.second.seen != 0) return false;
      gl.DeleteBuffers(1, &entry.second.buffer);
      return true;
    });
  }
};

// The frame walk's third output: the cell-by-cell frame around the
// placements, each placement given its mesh and set down for drawing once
// all are placed.
struct ModelRenderer::State::Frame {
  GlFrame frame;
  State& s;
  const model::Document& document;
  const double* cut;
  size_t next = 0;
  GLint walked = s.bound;  // the texture the walk's order leaves bound so far

  void begin() const { frame.begin(); }
  void view(const model::FrameView& v) const { frame.view(v); }
  // The frame's own projection, which the culling of its placements
  // reads: not the one the frame before left.
  void camera() const {
    frame.camera();
    s.gl.GetFloatv(GL_PROJECTION_MATRIX, s.projection);
  }
  void light(const model::FrameView& v) const { frame.light(v); }
  void placement(const model::FramePlacement& p) {
    const Mesh& mesh = s.mesh_of(document, next++, p);
    Drawn d;
    d.mesh = &mesh;
    push_placement(p);
    s.gl.GetFloatv(GL_MODELVIEW_MATRIX, d.matrix);
    pop_placement(p);
    // A slot without a texture keeps the one bound, as generation does.
    for (size_t g = 0; g < mesh.groups.size() && g < MOST_GROUPS; ++g) {
      const uint32_t texture = p.textures[model::texture_index(mesh.groups[g].group)];
      if (texture != 0) walked = static_cast<GLint>(texture);
      d.textures[g] = static_cast<GLuint>(walked);
    }
    if (s.outside_view(d.matrix, mesh)) return;
    float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int corner = 0; corner < 8; ++corner) {
      const float v[3] = {(corner & 1) != 0 ? mesh.high[0] : mesh.low[0],
                          (corner & 2) != 0 ? mesh.high[1] : mesh.low[1],
                          (corner & 4) != 0 ? mesh.high[2] : mesh.low[2]};
      for (int k = 0; k < 3; ++k) {
        const float eye = d.matrix[k] * v[0] + d.matrix[4 + k] * v[1] + d.matrix[8 + k] * v[2] + d.matrix[12 + k];
        low[k] = std::min(low[k], eye), high[k] = std::max(high[k], eye);
      }
    }
    // Its faces look out of their slabs, so the backs of closed slabs are
    // left out where none can show.
    d.cull = s.culled(d.matrix, low, high, cut);
    d.nearest = high[2];
    s.drawn.push_back(d);
  }
};

ModelRenderer::ModelRenderer() : state_(std::make_unique<State>()) {}

ModelRenderer::~ModelRenderer() { release(); }

void ModelRenderer::release() {
  State& s = *state_;
  if (s.ready) {
    for (auto& [key, mesh] : s.meshes) s.gl.DeleteBuffers(1, &mesh.buffer);
    for (GLuint& program : s.programs)
      if (program != 0) s.gl.DeleteProgram(program), program = 0;
  }
  s.meshes.clear();
  s.uses.clear();
  s.ready = false;
}

void ModelRenderer::draw(model::Document& document, const double* cut, const model::Eye* eye) {
  State& s = *state_;
  if (!s.tried) s.start();
  if (!s.ready) {
    draw_cell_by_cell(document, cut, eye);
    return;
  }
  const model::Model& m = document.model();
  model::ElementStore& records = document.records();
  const auto texture = [&](int index) { return document.texture(index); };
  ++s.frame;
  s.triangles = 0, s.made = 0;
  s.drawn.clear();
  const State::Saved saved = s.set_up_render_state();
  State::Frame out{{model_projection, cut, eye}, s, document, cut};
  // The records hold every edit already: made when the document took the
  // text, or by a first frame drawn cell by cell. Made again after each
  // placement they would change nothing, at a cost that grows with the town.
  model::walk_frame(
      out, model::frame_view(m), m.placements.size(),
      [&](size_t i) { return model::frame_placement(m, records[m.placements[i].element], i, texture); },
      [](size_t, const model::FramePlacement&) {});
  s.draw_placements();
  if (s.bound != out.walked) s.show(static_cast<GLuint>(out.walked));
  s.restore_render_state(saved);
  // As a frame cell by cell ends.
  if (cut != nullptr) {
    glDisable(GL_CLIP_PLANE0);
    if (s.caps) draw_section_caps(document, *cut);
  }
  if (document.revision() != s.swept) {
    s.sweep();
    s.swept = document.revision();
  }
}

void ModelRenderer::finish() {
  Gl& gl = state_->gl;
  if (gl.Finish != nullptr || look_up(gl.Finish, "glFinish")) gl.Finish();
}

void ModelRenderer::show_caps(bool on) { state_->caps = on; }

bool ModelRenderer::retained() const { return state_->ready; }

size_t ModelRenderer::triangles() const { return state_->triangles; }

size_t ModelRenderer::meshes_made() const { return state_->made; }

size_t ModelRenderer::mesh_bytes() const {
  size_t bytes = 0;
  for (const auto& [key, mesh] : state_->meshes) bytes += mesh.bytes;
  return bytes;
}

}  // namespace scene
