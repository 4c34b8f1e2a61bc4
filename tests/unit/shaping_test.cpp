// Placements moved, turned, copied and painted: the patch of each act over
// files of every style, exact and taken back byte for byte, and where the
// generated faces go.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/matrices.h"
#include "model/model_text.h"
#include "model/placement_text.h"
#include "model/shaping.h"
#include "model/walls_floors.h"
#include "modelli/elements/element_generation.h"

namespace {

// One generated vertex in the model's space, with the face group it was generated under; the paste
// tests compare the group of original and copy so that each face keeps its group.
struct Vertex {
  double p[3];
  int group;
};

// A geometry sink that flattens generation into a vertex list: begin_group sets the group for the
// quads that follow, and each quad's vertices are pushed, transformed, in the order generation
// sends them. That order is what lets the tests pair vertex v of one placement with vertex v of
// another.
class Collect : public elements::GeometrySink {
 public:
  Collect(const model::Matrix& m, std::vector<Vertex>& out) : m_(m), out_(out) {}
  // The group holds until the next begin_group; the second argument is not used here.
  void begin_group(int group, uint32_t) override { group_ = group; }
  void quad(const elements::GeneratedQuad& q) override {
    for (const elements::GeneratedVertex& v : q.v) {
      Vertex w{{}, group_};
      // Each vertex goes through the placement's matrix, translation included, since the move
      // tests expect every vertex to shift by exactly the steps moved.
      model::apply(m_, {v.x, v.y, v.z}, 1, w.p);
      out_.push_back(w);
    }
  }

 private:
  // Held by reference: the matrix and the vector must outlive the sink, and faces keeps both as
  // locals for the whole generation.
  const model::Matrix& m_;
  std::vector<Vertex>& out_;
  // Quads sent before any begin_group count as group 0.
  int group_ = 0;
};

// The text read into a document, its records with every edit made.
struct Read {
  // The document each Read holds; faces builds from its element records, so the edits read into it
  // are what the generated faces show.
  model::Document document{"m.toml", model::Openings::AT_ONCE};
  explicit Read(const std::string& text) {
    model::Draft draft;
    std::string error;
    // take runs only after read succeeds; a failure reports the reader's error and the whole text.
    EXPECT_TRUE(document.read(text, draft, error) && document.take(std::move(draft))) << error << "\n" << text;
  }
  const model::Model& model() const { return document.model(); }
  // Placement n's generated faces, in the model's space, in generation's order.
  std::vector<Vertex> faces(size_t n) {
    const model::Placement& p = model().placements[n];
    // A record is indexed by the placement's element, so placements of one element share it (the
    // sharing paste places two on one); this placement's bounds are set on it just before
    // generating.
    elements::TGLELEMENTBUILDING& e = document.records()[p.element];
    elements::SETELEMENTFORBUILDING(e, p.minx, p.miny, p.maxx, p.maxy, 0, 0, 0);
    const model::Matrix m = model::placement_matrix(p);
    std::vector<Vertex> out;
    Collect collect(m, out);
    // The placement's depth and its six scales go to generation as they were read.
    const float* s = p.scales;
    elements::generate_element_geometry(e, p.depth, s[0], s[1], s[2], s[3], s[4], s[5], collect);
    return out;
  }
};

// The text with the patch made; the patch taken back gives the text again.
std::string applied(const std::string& text, const model::TextPatch& patch) {
  // Every patch a test makes passes through here, so each act is also checked to be undone
  // exactly: the reversed patch must restore the text byte for byte.
  std::string out, back;
  EXPECT_TRUE(model::patched(text, patch, out));
  EXPECT_TRUE(model::patched(out, model::reversed(patch), back));
  EXPECT_EQ(back, text) << "the patch is not taken back byte for byte";
  return out;
}

// Reads the text into a bare model, with no document; a failed read is reported, but the model,
// whatever it holds, is still returned.
model::Model read(const std::string& text) {
  model::Model m;
  std::string error;
  EXPECT_TRUE(model::read_model_text(text, "m.toml", m, error)) << error << "\n" << text;
  return m;
}

// Builds a move of the listed placements by whole steps along x, y and z; the patch is made from
// the text and the model read from that same text, then applied and checked to reverse.
std::string moved(const std::string& text, std::vector<size_t> which, int32_t x, int32_t y, int32_t z) {
  model::TextPatch patch;
  std::string why;
  const int32_t by[3] = {x, y, z};
  EXPECT_TRUE(model::move_patch(text, read(text), which, by, patch, why)) << why;
  return applied(text, patch);
}

// A quarter turn of placement n about centre, left or right, applied and checked to reverse like a
// move.
std::string turned(const std::string& text, size_t n, model::GridPoint centre, bool left) {
  model::TextPatch patch;
  std::string why;
  EXPECT_TRUE(model::turn_patch(text, read(text), {n}, centre, left, patch, why)) << why;
  return applied(text, patch);
}

std::string house() {
  // Read in binary so the file's line endings reach the tests as they are stored.
  std::ifstream in(std::string(MODELS_DIR) + "/house.toml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Two textures, named a and b; the paint tests' texture numbers 0 and 1 refer to them in this
// order.
const std::string TEXTURES =
    "[[texture]]\nname = \"a\"\nfile = \"a.bmp\"\n[[texture]]\nname = \"b\"\nfile = \"b.bmp\"\n";
const std::string HEAD = "format = 1\n" + TEXTURES;

// Turns each LF into CRLF; a text already holding CRLF would come out with a doubled carriage
// return, so it is given LF text only.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Each case moves placement 0 and compares the whole text: a missing transform is put in after the
// element key, a leading translation has only its changed numbers rewritten (1.55 - 10 gives
// -8.45; integer 3 + 1 gives 4), and a leading rotation gets a translation in front of it, inline
// or on its own line with the file's CRLF.
TEST(Shaping, AMoveChangesOnlyTheFirstTranslationsNumbers) {
  const struct {
    const char* what;
    std::string before;
    int32_t by[3];
    std::string after;
  } cases[] = {
      {"no transform: one after the element line",
       HEAD + "[[placement]]\nelement = \"A\"\nbounds = [0, 0, 4, 4]\n",
       {2, 0, -3},
       HEAD +
           "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [2.0, 0.0, -3.0] }]\nbounds = [0, 0, 4, 4]\n"},
      {"a translation first, reals, only what changes",
       HEAD + "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [10.0, 1.0, 1.55] }, { rotate = [90.0, 1.0, "
              "0.0, 0.0] }]\nbounds = [0, 0, 4, 4]\n",
       {0, 0, -10},
       HEAD + "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [10.0, 1.0, -8.45] }, { rotate = [90.0, 1.0, "
              "0.0, 0.0] }]\nbounds = [0, 0, 4, 4]\n"},
      {"integers stay integers",
       HEAD + "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [3, 0, 4] }]\nbounds = [0, 0, 4, 4]\n",
       {1, 10, 0},
       HEAD + "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [4, 10, 4] }]\nbounds = [0, 0, 4, 4]\n"},
      {"a rotation first: a translation in front",
       HEAD +
           "[[placement]]\nelement = \"A\"\ntransform = [{ rotate = [90.0, 1.0, 0.0, 0.0] }]\nbounds = [0, 0, 4, 4]\n",
       {-1, 0, 0},
       HEAD + "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [-1.0, 0.0, 0.0] }, { rotate = [90.0, 1.0, "
              "0.0, 0.0] }]\nbounds = [0, 0, 4, 4]\n"},
      {"a rotation first, over lines, CRLF",
       crlf(HEAD + "[[placement]]\nelement = \"A\"\ntransform = [\n    { rotate = [90.0, 1.0, 0.0, 0.0] },\n]\n"
                   "bounds = [0, 0, 4, 4]\n"),
       {0, 0, 7},
       crlf(HEAD + "[[placement]]\nelement = \"A\"\ntransform = [\n    { translate = [0.0, 0.0, 7.0] },\n    { rotate "
                   "= [90.0, 1.0, 0.0, 0.0] },\n]\nbounds = [0, 0, 4, 4]\n")},
      {"an inline placement",
       "format = 1\nplacement = [{ element = \"A\", bounds = [0, 0, 4, 4] }]\n",
       {0, 0, 1},
       "format = 1\nplacement = [{ element = \"A\", transform = [{ translate = [0.0, 0.0, 1.0] }], bounds = [0, 0, 4, "
       "4] }]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The steps go along the text's own axes: the first case's {2, 0, -3} is written as translate
    // [2.0, 0.0, -3.0].
    EXPECT_EQ(moved(c.before, {0}, c.by[0], c.by[1], c.by[2]), c.after);
  }
}

// Every generated vertex of a moved placement lies exactly the steps away,
// however its transform turns it; placements not selected stay.
TEST(Shaping, AMovedPlacementsFacesShiftByTheSteps) {
  // The house is read twice, as it is and after the move, and the two documents' faces are
  // compared placement by placement.
  const std::string text = house();
  Read before(text);
  const std::vector<size_t> chosen = {2, 4};  // the front wall and the inner wall
  Read after(moved(text, chosen, 3, 10, -2));
  // Generation order is the same before and after a move, so the counts must match and vertex v of
  // each list is the same corner of the same face.
  for (size_t n = 0; n < before.model().placements.size(); ++n) {
    const std::vector<Vertex> a = before.faces(n), b = after.faces(n);
    ASSERT_EQ(a.size(), b.size()) << "placement " << n;
    const bool chosen_one = n == 2 || n == 4;
    // Chosen placements shift by (3, 10, -2), the rest by nothing, to within 1e-4.
    const double by[3] = {chosen_one ? 3.0 : 0.0, chosen_one ? 10.0 : 0.0, chosen_one ? -2.0 : 0.0};
    for (size_t v = 0; v < a.size(); ++v)
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(b[v].p[k], a[v].p[k] + by[k], 1e-4) << "placement " << n << " vertex " << v;
  }
}

// A move, a turn or a paint changes what one placement draws and makes no
// element record again; a paste adds records and keeps the others.
TEST(Shaping, NoRecordIsMadeAgainButForAPaste) {
  const std::string text = house();
  Read doc(text);
  model::Document& d = doc.document;
  // Each element record's revision is taken before any act; the move, turn, paint and paste below
  // must leave every one of them as it is.
  const size_t elements = d.model().elements.size();
  std::vector<uint64_t> records;
  for (size_t e = 0; e < elements; ++e) records.push_back(d.record_revision(e));
  const auto same_records = [&](const char* act) {
    for (size_t e = 0; e < elements; ++e) EXPECT_EQ(d.record_revision(e), records[e]) << act << ": element " << e;
  };
  // After each act, only placement 2's revision equals the document's newest revision, so that act
  // redrew placement 2 and nothing else.
  const auto drawn_again = [&](const char* act) {
    for (size_t n = 0; n < d.model().placements.size(); ++n)
      EXPECT_EQ(d.placement_revision(n) == d.revision(), n == 2) << act << ": placement " << n;
  };
  model::TextPatch patch;
  std::string why;
  const int32_t by[3] = {1, 0, 0};
  // The patch is made from the document's current text and model and applied only if made; each
  // later act starts from the text this one left.
  ASSERT_TRUE(model::move_patch(d.text(), d.model(), {2}, by, patch, why) && d.apply(patch, why)) << why;
  same_records("move");
  drawn_again("move");
  // A left quarter turn of the same placement about the grid point (0, 0).
  ASSERT_TRUE(model::turn_patch(d.text(), d.model(), {2}, {0, 0}, true, patch, why) && d.apply(patch, why)) << why;
  same_records("turn");
  drawn_again("turn");
  // Paints the offset surface of placement 2 with texture number 5 of the house's list.
  ASSERT_TRUE(model::paint_patch(d.text(), d.model(), 2, model::FaceGroup::OFFSET_SURFACE, 5, patch, why) &&
              d.apply(patch, why))
      << why;
  same_records("paint");
  drawn_again("paint");
  // Placements 2 and 3 are copied and pasted as copies at (40, 0) on storey 0; the old records
  // keep their revisions while the element list grows by two.
  const model::Copy copy = model::copy_of(d.text(), d.model(), {2, 3});
  ASSERT_TRUE(model::paste_patch(d.text(), d.model(), copy, {40, 0}, 0, model::Pasting::COPIES, patch, why) &&
              d.apply(patch, why))
      << why;
  same_records("paste");
  EXPECT_EQ(d.model().elements.size(), elements + 2);
}

// Worked through: a left turn about (4, 4) of the placement translated to (2, 1, 3) writes
// translate (3, 1, 6) and rotate 90 about y; a second left gives (6, 1, 5) at 180; a right turn of
// the plain one gives (5, 1, 2) at -90; a right turn of the left one gives back the plain text,
// rotation removed.
TEST(Shaping, TurnsWriteOneRotationAboutYAfterTheTranslation) {
  const std::string plain = HEAD +
                            "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [2.0, 1.0, 3.0] }]\n"
                            "bounds = [0, 0, 4, 2]\n";
  const std::string left = turned(plain, 0, {4, 4}, true);
  EXPECT_EQ(left, HEAD +
                      "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [3.0, 1.0, 6.0] }, { rotate = "
                      "[90.0, 0.0, 1.0, 0.0] }]\nbounds = [0, 0, 4, 2]\n");
  // Turning the turned text again changes the one rotation already there to 180 instead of writing
  // a second rotate step.
  EXPECT_EQ(turned(left, 0, {4, 4}, true),
            HEAD +
                "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [6.0, 1.0, 5.0] }, { rotate = [180.0, "
                "0.0, 1.0, 0.0] }]\nbounds = [0, 0, 4, 2]\n");
  EXPECT_EQ(turned(plain, 0, {4, 4}, false),
            HEAD +
                "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [5.0, 1.0, 2.0] }, { rotate = [-90.0, "
                "0.0, 1.0, 0.0] }]\nbounds = [0, 0, 4, 2]\n");
  EXPECT_EQ(turned(left, 0, {4, 4}, false), plain) << "a turn back takes the rotation out";
}

// Four quarter turns either way bring every number back; each turn leaves
// the placement's box on the grid, turned about the centre.
TEST(Shaping, FourTurnsBringTheNumbersBack) {
  // Each case is turned four times one way, left and then right, and must come back to its exact
  // text; three cases are placements of the house.
  const std::string house_text = house();
  const struct {
    const char* what;
    std::string text;
    size_t n;
  } cases[] = {
      {"a translation alone", house_text, 1},
      {"a wall along x, turned about x", house_text, 2},
      {"a wall along z, turned about y then x", house_text, 4},
      {"over lines",
       HEAD + "[[placement]]\nelement = \"A\"\ntransform = [\n  { translate = [1.5, 0.0, 2.0] },\n  { "
              "rotate = [90.0, 0.0, 1.0, 0.0] },\n]\nbounds = [0, 0, 3, 5]\n",
       0},
      {"an angle about -y",
       HEAD + "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [1, 0, 2] }, { rotate = "
              "[30, 0, -1, 0] }]\nbounds = [0, 0, 3, 5]\n",
       0},
  };
  for (const auto& c : cases)
    for (const bool left : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (left ? ", left" : ", right"));
      // The centre is taken once, from the untouched text, and used for all four turns, so the
      // turns compose about one fixed point.
      const model::GridPoint centre = model::turn_centre(read(c.text), {c.n});
      std::string text = c.text;
      for (int quarter = 1; quarter <= 4; ++quarter) {
        // The box is read from the text before and after each turn, so each check runs on what the
        // patch wrote.
        const model::Block was = model::placement_box(read(text).placements[c.n]);
        text = turned(text, c.n, centre, left);
        const model::Block now = model::placement_box(read(text).placements[c.n]);
        // The box's corners turned a quarter about the centre, seen from above.
        const double x0 = was.low[0] - centre.x, x1 = was.high[0] - centre.x;
        const double z0 = was.low[2] - centre.z, z1 = was.high[2] - centre.z;
        // A left turn sends (x, z) to (z, -x) about the centre, a right turn to (-z, x). For a box
        // x 4..8, z 4..5 about (4, 4): x0 = 0, x1 = 4, z0 = 0, z1 = 1; left gives the low corner
        // (4 + 0, 4 - 4) = (4, 0), right gives (4 - 1, 4 + 0) = (3, 4).
        const double low_x = left ? std::min(z0, z1) : std::min(-z0, -z1);
        const double low_z = left ? std::min(-x0, -x1) : std::min(x0, x1);
        EXPECT_NEAR(now.low[0], centre.x + low_x, 1e-4) << "turn " << quarter;
        EXPECT_NEAR(now.low[2], centre.z + low_z, 1e-4) << "turn " << quarter;
        // A turn is about y, so the box's foot stays at its height.
        EXPECT_NEAR(now.low[1], was.low[1], 1e-4);
      }
      // After four quarter turns the whole text, angles and translations included, is what it was,
      // even for the 30 degree rotation about -y.
      EXPECT_EQ(text, c.text);
    }
}

TEST(Shaping, APastedCopyIsANewElementWithTheOriginalsOpenings) {
  const std::string text = house();
  Read before(text);
  const model::Model& m = before.model();
  // The front wall and the flight of stairs the house draws twice.
  std::vector<size_t> chosen = {2};
  // Every placement of the STAIRS element is added; the assertion that three are chosen holds only
  // while the house places that element exactly twice.
  for (size_t n = 0; n < m.placements.size(); ++n)
    if (m.elements[m.placements[n].element] == "STAIRS") chosen.push_back(n);
  ASSERT_EQ(chosen.size(), 3u);
  const model::Copy copy = model::copy_of(text, m, chosen);
  // The box around all chosen placements; its low corner is the point the paste target is measured
  // from.
  const model::Block box = model::box_of(m, chosen);
  // To storey 2, ten steps along +x and five along -z from where it was.
  const model::GridPoint to = {static_cast<int32_t>(std::lround(box.low[0])) + 10,
                               static_cast<int32_t>(std::lround(box.low[2])) - 5};
  // The storey the chosen placements stand on, rounded: a box low y of storey_base + 2 *
  // storey_height gives 2. Pasting two storeys above it lifts every vertex by two storey heights,
  // as checked below.
  const int32_t from_storey = static_cast<int32_t>(std::lround((box.low[1] - m.storey_base) / m.storey_height));
  model::TextPatch patch;
  std::string why;
  ASSERT_TRUE(model::paste_patch(text, m, copy, to, from_storey + 2, model::Pasting::COPIES, patch, why)) << why;
  Read after(applied(text, patch));
  const model::Model& pasted = after.model();
  ASSERT_EQ(pasted.placements.size(), m.placements.size() + 3);
  const size_t first = m.placements.size();
  // Pasted as copies, the wall and the stairs get new element names, PARETE8 and STAIRS1 here, and
  // the pasted placements follow the chosen order.
  EXPECT_EQ(pasted.elements[pasted.placements[first].element], "PARETE8");
  EXPECT_EQ(pasted.elements[pasted.placements[first + 1].element], "STAIRS1");
  EXPECT_EQ(pasted.placements[first + 1].element, pasted.placements[first + 2].element)
      << "the two stairs of one element stay one element";
  // Each copy's faces are its original's, vertex for vertex and group for group, moved 10 along
  // +x, two storey heights up and 5 along -z; a different count would mean the copy shows other
  // openings.
  for (size_t k = 0; k < 3; ++k) {
    const std::vector<Vertex> a = before.faces(chosen[k]), b = after.faces(first + k);
    ASSERT_EQ(a.size(), b.size()) << "the copy shows other openings than placement " << chosen[k];
    for (size_t v = 0; v < a.size(); ++v) {
      ASSERT_NEAR(b[v].p[0], a[v].p[0] + 10, 1e-4);
      ASSERT_NEAR(b[v].p[1], a[v].p[1] + 2 * m.storey_height, 1e-4);
      ASSERT_NEAR(b[v].p[2], a[v].p[2] - 5, 1e-4);
      ASSERT_EQ(b[v].group, a[v].group);
    }
  }
  // A second paste takes the next free names.
  model::TextPatch again;
  // Pasted again into the already pasted text, at the same point but on storey 0; the new names go
  // one past those taken, PARETE9 and STAIRS2.
  ASSERT_TRUE(model::paste_patch(after.document.text(), pasted, copy, to, 0, model::Pasting::COPIES, again, why))
      << why;
  const model::Model twice = read(applied(after.document.text(), again));
  EXPECT_EQ(twice.elements[twice.placements[first + 3].element], "PARETE9");
  EXPECT_EQ(twice.elements[twice.placements[first + 4].element], "STAIRS2");
}

// Pasted sharing, the whole house is placed again of its own elements, no
// edit written: each copy draws its original's faces, moved; a door cut
// into a pasted wall opens the original too. An element gone since the
// copy was made is made anew, with its edits, as a copy is.
TEST(Shaping, APasteSharingPlacesTheCopiedElementsAgain) {
  const std::string text = house();
  Read before(text);
  const model::Model& m = before.model();
  // Every placement index, so the whole house is copied.
  std::vector<size_t> all(m.placements.size());
  for (size_t n = 0; n < all.size(); ++n) all[n] = n;
  const model::Copy copy = model::copy_of(text, m, all);
  const model::Block box = model::box_of(m, all);
  // Eighty steps along +x from the house's low corner, on the same z, which the face check below
  // tests as +80 on x.
  const model::GridPoint to = {static_cast<int32_t>(std::lround(box.low[0])) + 80,
                               static_cast<int32_t>(std::lround(box.low[2]))};
  model::TextPatch patch;
  std::string why;
  model::Pasted pasted;
  // The paste reports in pasted how many elements it placed again and how many it had to make.
  ASSERT_TRUE(model::paste_patch(text, m, copy, to, 0, model::Pasting::SHARING, patch, why, &pasted)) << why;
  // With the copied text unchanged, every element is found again: none is made, the element list
  // stays equal, and each copy names its original's element.
  EXPECT_EQ(pasted.shared, m.elements.size());
  EXPECT_EQ(pasted.made, 0u);
  // The whole paste is one inserted run of text, and that run holds no edits key.
  ASSERT_EQ(patch.runs.size(), 1u);
  EXPECT_EQ(patch.runs[0].inserted.find("edits"), std::string::npos) << "no edit is written again";
  Read after(applied(text, patch));
  const model::Model& twice = after.model();
  ASSERT_EQ(twice.placements.size(), 2 * m.placements.size());
  EXPECT_EQ(twice.elements, m.elements);
  const size_t first = m.placements.size();
  for (size_t n = 0; n < first; ++n) {
    EXPECT_EQ(twice.placements[first + n].element, m.placements[n].element);
    const std::vector<Vertex> a = before.faces(n), b = after.faces(first + n);
    ASSERT_EQ(a.size(), b.size()) << "the copy of placement " << n << " shows other openings";
    for (size_t v = 0; v < a.size(); ++v) ASSERT_NEAR(b[v].p[0], a[v].p[0] + 80, 1e-4);
  }

  // A door into the pasted front wall opens the original's too.
  model::TextPatch door;
  // A door at (15, 0) is inserted into the pasted front wall, placement first + 2.
  ASSERT_TRUE(model::edit_insertion(after.document.text(), twice, first + 2, {model::EditKind::DOOR, 15, 0}, door, why))
      << why;
  const size_t faces_before = after.faces(2).size();
  Read opened(applied(after.document.text(), door));
  // Placement 2 is the original front wall; sharing one element record with the pasted wall, its
  // face count changes with the door and matches the pasted wall's.
  EXPECT_NE(opened.faces(2).size(), faces_before) << "the original wall shows no door";
  EXPECT_EQ(opened.faces(2).size(), opened.faces(first + 2).size());

  // Another program's save took the stairs' element away meanwhile.
  std::string renamed = text;
  // Every quoted "STAIRS" is replaced; 8 is the length of that quoted name, and the loop ends when
  // none is left.
  for (size_t at; (at = renamed.find("\"STAIRS\"")) != std::string::npos;) renamed.replace(at, 8, "\"SCALA\"");
  Read changed(renamed);
  ASSERT_TRUE(model::paste_patch(renamed, changed.model(), copy, to, 0, model::Pasting::SHARING, patch, why, &pasted))
      << why;
  // The copy still names STAIRS, which the renamed text no longer has: that one element is made
  // anew and the others are shared.
  EXPECT_EQ(pasted.shared, m.elements.size() - 1);
  EXPECT_EQ(pasted.made, 1u);
  const model::Model remade = read(applied(renamed, patch));
  size_t stairs = 0;
  while (m.elements[m.placements[stairs].element] != "STAIRS") ++stairs;
  EXPECT_EQ(remade.elements[remade.placements[first + stairs].element], "STAIRS1");
  EXPECT_EQ(remade.placements[first + stairs].edits.size() + remade.placements[first + stairs + 1].edits.size(),
            m.placements[stairs].edits.size() + m.placements[stairs + 1].edits.size())
      << "the stairs made anew carry their edits";
}

// Each case pastes placement 0 twenty steps along +x as a copy and expects the new placement at
// the file's end in the file's own edit layout: tables keep or drop the blank lines as the source
// did, and an array over lines keeps its indentation and trailing comma.
TEST(Shaping, PastedEditsAreWrittenAsTheFileWritesEdits) {
  const std::string tables = HEAD +
                             "[[placement]]\nelement = \"A\"\nbounds = [0, -4, 8, 0]\n\n[[placement.edits]]\n"
                             "door = [2, 0]\n\n[[placement.edits]]\nmove = [4, -4]\noffset = [0.5, 0.0, 0.0]\n"
                             "height = [0.5, 0.0, 0.0]\n";
  const std::string tables_close =
      HEAD + "[[placement]]\nelement = \"A\"\nbounds = [0, -4, 8, 0]\n[[placement.edits]]\ndoor = [2, 0]\n";
  const std::string lines = HEAD +
                            "[[placement]]\nelement = \"A\"\nbounds = [0, -4, 8, 0]\nedits = [\n  { door = [2, 0] "
                            "},\n  { window = [5, -1] },\n]\n";
  const struct {
    const char* what;
    std::string text;
    std::string added;
  } cases[] = {
      {"tables", tables,
       "\n[[placement]]\nelement = \"A1\"\ntransform = [{ translate = [20.0, 0.0, 0.0] }]\nbounds = [0, -4, 8, 0]\n"
       "\n[[placement.edits]]\ndoor = [2, 0]\n\n[[placement.edits]]\nmove = [4, -4]\noffset = [0.5, 0, 0]\nheight = "
       "[0.5, 0, 0]"},
      {"tables with no blank line", tables_close,
       "\n[[placement]]\nelement = \"A1\"\ntransform = [{ translate = [20.0, 0.0, 0.0] }]\nbounds = [0, -4, 8, 0]\n"
       "[[placement.edits]]\ndoor = [2, 0]"},
      {"an array over lines", lines,
       "\n[[placement]]\nelement = \"A1\"\ntransform = [{ translate = [20.0, 0.0, 0.0] }]\nbounds = [0, -4, 8, 0]\n"
       "edits = [\n  { door = [2, 0] },\n  { window = [5, -1] },\n]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const model::Model m = read(c.text);
    const model::Copy copy = model::copy_of(c.text, m, {0});
    model::TextPatch patch;
    std::string why;
    const model::Block box = model::box_of(m, {0});
    ASSERT_TRUE(model::paste_patch(
        c.text, m, copy, {static_cast<int32_t>(box.low[0]) + 20, static_cast<int32_t>(std::lround(box.low[2]))}, 0,
        model::Pasting::COPIES, patch, why))
        << why;
    const std::string out = applied(c.text, patch);
    // The expected text drops the last newline, adds the pasted placement, then ends with a
    // newline again; in the first case the edit numbers are written anew, 0.0 coming out as 0.
    EXPECT_EQ(out, c.text.substr(0, c.text.size() - 1) + c.added + "\n");
    const model::Model again = read(out);
    // The pasted placement reads back with the same edits as its original, whatever the layout.
    EXPECT_EQ(again.placements[1].edits, m.placements[0].edits);
  }
}

// In a file whose placements write their edits in different ways, pasted
// edits take the way most of them take (the last one's on a tie), whatever
// way the copied placement wrote its own; an empty array says nothing.
TEST(Shaping, PastedEditsTakeTheWayMostOfTheFilesEditsAreWritten) {
  // Placement A, the one copied, writes its edits as tables or on one line; B and C write theirs
  // as each case chooses.
  const std::string A_TABLES =
      "[[placement]]\nelement = \"A\"\nbounds = [0, 0, 9, 9]\n\n[[placement.edits]]\ndoor = [3, 0]\n";
  const std::string A_LINE = "[[placement]]\nelement = \"A\"\nbounds = [0, 0, 9, 9]\nedits = [{ door = [3, 0] }]\n";
  const auto b = [](const std::string& edits) {
    return "\n[[placement]]\nelement = \"B\"\nbounds = [0, 20, 9, 29]\n" + edits;
  };
  // Counting the layouts: an empty array counts for nothing, so the first case has tables alone; a
  // line then tables is a tie of one each, won by B's tables as the later; tables twice then a
  // line is two to one for tables.
  const std::string TABLES = "\n[[placement.edits]]\nwindow = [2, 20]\n";
  const struct {
    const char* what;
    std::string text;
    std::string edits;  // how the pasted placement's edits end it
  } cases[] = {
      {"tables, then an empty array", HEAD + A_TABLES + b("edits = []\n"), "\n[[placement.edits]]\ndoor = [3, 0]"},
      {"a line, then tables", HEAD + A_LINE + b(TABLES), "\n[[placement.edits]]\ndoor = [3, 0]"},
      {"tables, then a line", HEAD + A_TABLES + b("edits = [{ window = [2, 20] }]\n"), "\nedits = [{ door = [3, 0] }]"},
      {"tables, then over lines with a trailing comma", HEAD + A_TABLES + b("edits = [\n  { window = [2, 20] },\n]\n"),
       "\nedits = [\n  { door = [3, 0] },\n]"},
      {"a line, then over lines without one", HEAD + A_LINE + b("edits = [\n    { window = [2, 20] }\n]\n"),
       "\nedits = [\n    { door = [3, 0] }\n]"},
      {"tables twice, then a line",
       HEAD + A_TABLES + b(TABLES) +
           "\n[[placement]]\nelement = \"C\"\nbounds = [0, 40, 9, 49]\nedits = [{ window = [2, 40] }]\n",
       "\n[[placement.edits]]\ndoor = [3, 0]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const model::Model m = read(c.text);
    model::TextPatch patch;
    std::string why;
    ASSERT_TRUE(
        model::paste_patch(c.text, m, model::copy_of(c.text, m, {0}), {20, 0}, 0, model::Pasting::COPIES, patch, why))
        << why;
    // A paste as copy is one inserted run; its tail must be the door edit in the expected layout.
    ASSERT_EQ(patch.runs.size(), 1u);
    const std::string& added = patch.runs[0].inserted;
    // Only the run's end is checked, the edits being the last part of the pasted placement.
    EXPECT_TRUE(added.ends_with(c.edits)) << added;
    const model::Model again = read(applied(c.text, patch));
    // Whatever layout the edits are written in, they read back equal to A's.
    EXPECT_EQ(again.placements.back().edits, m.placements[0].edits);
  }
}

// Each group paints one slot of a three-string textures array: offset surface first, side faces
// second, height surface third, as the expected texts show. A missing key is put in after bounds
// with the other slots empty and the line's indentation kept, and an inline placement gets it
// inside its braces.
TEST(Shaping, PaintChangesOneStringOrPutsTheKeyIn) {
  const struct {
    const char* what;
    std::string before;
    model::FaceGroup group;
    size_t texture;
    std::string after;
  } cases[] = {
      {"a string changed",
       HEAD + "[[placement]]\nelement = \"A\"\nbounds = [0, 0, 4, 4]\ntextures = [\"a\", \"a\", \"a\"]\n",
       model::FaceGroup::SIDE_FACES, 1,
       HEAD + "[[placement]]\nelement = \"A\"\nbounds = [0, 0, 4, 4]\ntextures = [\"a\", \"b\", \"a\"]\n"},
      {"the key put in after the bounds",
       HEAD + "[[placement]]\n  element = \"A\"\n  bounds = [0, 0, 4, 4]\n  depth = 1.0\n",
       model::FaceGroup::HEIGHT_SURFACE, 0,
       HEAD +
           "[[placement]]\n  element = \"A\"\n  bounds = [0, 0, 4, 4]\n  textures = [\"\", \"\", \"a\"]\n  depth = 1.0\n"},
      {"an inline placement", "format = 1\nplacement = [{ element = \"A\", bounds = [0, 0, 4, 4] }]\n" + TEXTURES,
       model::FaceGroup::OFFSET_SURFACE, 1,
       "format = 1\nplacement = [{ element = \"A\", bounds = [0, 0, 4, 4], textures = [\"b\", \"\", \"\"] }]\n" +
           TEXTURES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model::TextPatch patch;
    std::string why;
    ASSERT_TRUE(model::paint_patch(c.before, read(c.before), 0, c.group, c.texture, patch, why)) << why;
    const std::string out = applied(c.before, patch);
    EXPECT_EQ(out, c.after);
    // Read back, the slot holds the texture's position in the file's texture list.
    EXPECT_EQ(read(out).placements[0].textures[model::texture_index(c.group)], static_cast<int>(c.texture));
  }
  const std::string painted = cases[0].after;
  model::TextPatch patch;
  std::string why;
  // Painting a group with the texture it already has is refused, with a message naming the texture
  // and the group.
  EXPECT_FALSE(model::paint_patch(painted, read(painted), 0, model::FaceGroup::SIDE_FACES, 1, patch, why));
  EXPECT_EQ(why, "\"b\" is on its side faces already");
}

}  // namespace

namespace {

// Whether every number of every translation in the text is one the acts
// read, with no float noise: at most four places.
void expect_plain_translations(const std::string& text) {
  // Each translation number's text, cut out by its span in the source, must parse as a plain
  // decimal with at most four decimals; empty spans are skipped.
  const model::Model m = read(text);
  for (const model::Placement& p : m.placements)
    for (const model::PlacementSource::Step& step : p.source.steps)
      for (const model::TextSpan& span : step.numbers) {
        if (span.to <= span.from) continue;
        const std::string number = text.substr(span.from, span.to - span.from);
        model::Decimal d;
        EXPECT_TRUE(model::decimal_of(number, d) && d.decimals <= 4) << number << " in\n" << text;
      }
}

// The text with the patch made, after checking that the reader takes it.
std::string act(const std::string& text, bool made, const model::TextPatch& patch, const std::string& why) {
  // On a failed act the text comes back unchanged, so the steps after it still run; on success the
  // result must read and its translations stay plain.
  EXPECT_TRUE(made) << why << "\n" << text;
  if (!made) return text;
  const std::string out = applied(text, patch);
  read(out);
  expect_plain_translations(out);
  return out;
}

}  // namespace

// Walls and floors drawn on any storey of a file whose storeys begin at an
// odd level, then moved, turned, copied and pasted: each act's numbers are
// ones the next act can read.
TEST(Shaping, EveryActWritesNumbersTheNextOneReads) {
  // Five storey bases, three storeys and a wall or a floor: thirty runs, each drawing, moving,
  // turning and pasting one placement.
  for (const char* base : {"1.1", "-9.9", "0.0005", "1", "1.0"})
    for (const int32_t storey : {0, 1, 7})
      for (const bool wall : {true, false}) {
        SCOPED_TRACE(std::string("storey_base = ") + base + ", storey " + std::to_string(storey) +
                     (wall ? ", a wall" : ", a floor"));
        std::string text = "format = 1\nstorey_base = " + std::string(base) + "\n" + TEXTURES;
        model::Model m = read(text);
        // The wall runs from (2, 3) to (8, 3); the floor spans the corners (2, 3) and (6, 7).
        const model::NewPlacement keys =
            wall ? model::wall_keys(m, storey, {{2, 3}, {8, 3}}) : model::floor_keys(m, storey, {2, 3}, {6, 7});
        model::TextPatch patch;
        std::string why;
        text = act(text, model::placement_insertion(text, m, {keys}, patch, why), patch, why);
        // Its top or its foot lies exactly on the storey's level.
        const model::Block box = model::placement_box(read(text).placements[0]);
        // A wall stands on its storey's level, so its foot is checked; a floor lies under that
        // level, so its top is.
        EXPECT_NEAR(wall ? box.low[1] : box.high[1], model::storey_y(read(text), storey), 1e-4);
        const int32_t arrow[3] = {1, 0, 0};
        text = act(text, model::move_patch(text, read(text), {0}, arrow, patch, why), patch, why);
        // A left turn about (3, 3); the x and z it writes must come out plain too.
        text = act(text, model::turn_patch(text, read(text), {0}, {3, 3}, true, patch, why), patch, why);
        const model::Copy copy = model::copy_of(text, read(text), {0});
        // The copy is pasted to (-5, 4) one storey up, so its level is checked against storey + 1.
        text = act(text,
                   model::paste_patch(text, read(text), copy, {-5, 4}, storey + 1, model::Pasting::COPIES, patch, why),
                   patch, why);
        ASSERT_EQ(read(text).placements.size(), 2u);
        const model::Block pasted = model::placement_box(read(text).placements[1]);
        EXPECT_NEAR(wall ? pasted.low[1] : pasted.high[1], model::storey_y(read(text), storey + 1), 1e-4);
      }
}

// Only the numbers an act changes need to be plain: the others keep their
// text, whatever it is.
TEST(Shaping, AnActReadsOnlyTheNumbersItChanges) {
  // The translation's numbers are in forms the reader takes but the acts do not write: an
  // exponent, a plus sign and an underscore. -1_0.5 is -10.5, so a step of -1 along z writes
  // -11.5.
  const std::string text = HEAD +
                           "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [1e1, +1.0, -1_0.5] }]\n"
                           "bounds = [0, 0, 4, 4]\n";
  // Only z changes here, so 1e1 and +1.0 keep their text.
  EXPECT_EQ(moved(text, {0}, 0, 0, -1),
            HEAD +
                "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [1e1, +1.0, -11.5] }]\n"
                "bounds = [0, 0, 4, 4]\n");
  // A step along y rewrites only +1.0, as 3.0, and leaves -1_0.5 as it is.
  EXPECT_EQ(moved(text, {0}, 0, 2, 0),
            HEAD +
                "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [1e1, 3.0, -1_0.5] }]\n"
                "bounds = [0, 0, 4, 4]\n");
  model::TextPatch patch;
  std::string why;
  const int32_t along_x[3] = {1, 0, 0};
  // A move along x must rewrite 1e1, which is not plain, so the act is refused.
  EXPECT_FALSE(model::move_patch(text, read(text), {0}, along_x, patch, why));
  EXPECT_EQ(why, "the translation's 1e1 is not a plain number: move it in a text editor");
  // A turn takes z from x: refused over x.
  EXPECT_FALSE(model::turn_patch(text, read(text), {0}, {0, 0}, true, patch, why));
  EXPECT_EQ(why, "the translation's 1e1 is not a plain number: turn it in a text editor");
  // A paste on the same storey changes x and z only.
  const model::Copy copy = model::copy_of(text, read(text), {0});
  // A paste changes x and z, so it meets 1e1 and is refused too, its message naming the copy.
  EXPECT_FALSE(model::paste_patch(text, read(text), copy, {3, 3}, 0, model::Pasting::COPIES, patch, why));
  EXPECT_EQ(why, "the translation's 1e1 is not a plain number: copy it in a text editor");
}

// An angle of many turns comes within -180 to 180 when it is turned.
TEST(Shaping, ATurnBringsAnyAngleWithinAHalfTurn) {
  // Each case turns a y rotation of a large angle and looks for the angle written: 710.5 + 90 =
  // 800.5, less two full turns, is 80.5; -3600090 - 90 = -3600180, plus 10001 full turns, is 180,
  // an integer like its input; 1e12 is 280 past whole turns, and 280 + 90 = 370 is 10.0.
  const auto with_angle = [](const std::string& angle) {
    return HEAD + "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [2.0, 1.0, 3.0] }, { rotate = [" + angle +
           ", 0.0, 1.0, 0.0] }]\nbounds = [0, 0, 4, 2]\n";
  };
  const std::string text = turned(with_angle("710.5"), 0, {4, 4}, true);
  EXPECT_NE(text.find("rotate = [80.5, 0.0, 1.0, 0.0]"), std::string::npos) << text;
  EXPECT_NE(turned(with_angle("-3600090"), 0, {4, 4}, false).find("rotate = [180, 0.0"), std::string::npos);
  EXPECT_NE(turned(with_angle("1000000000000.0"), 0, {4, 4}, true).find("rotate = [10.0, 0.0"), std::string::npos);
}

// Every act that patches a placement, over every way a placement may be
// laid out (edits inline, over lines, as tables with and without blank
// lines between them, LF and CRLF): each patch is taken by a document
// holding the text (which reads again only the placement's table when it
// can), says what the act did, and leaves the placement after it alone; a
// pasted placement then takes every act in its turn.
TEST(Shaping, EveryActPatchesEveryLayoutOfAPlacement) {
  // Placement A carries a door and a window laid out five ways; placement B, with no edits,
  // follows it and must come through every act unchanged.
  const std::string first =
      "[[placement]]\nelement = \"A\"\ntransform = [{ translate = [20.0, 0.0, 0.0] }]\n"
      "bounds = [0, -4, 8, 0]\n";
  const std::string second = "[[placement]]\nelement = \"B\"\nbounds = [0, 0, 4, 4]\n";
  const struct {
    const char* what;
    std::string text;
  } layouts[] = {
      {"inline edits", HEAD + first + "edits = [{ door = [2, 0] }, { window = [5, -1] }]\n\n" + second},
      {"edits over lines", HEAD + first + "edits = [\n  { door = [2, 0] },\n  { window = [5, -1] },\n]\n\n" + second},
      {"tables, blank lines between",
       HEAD + first + "\n[[placement.edits]]\ndoor = [2, 0]\n\n[[placement.edits]]\nwindow = [5, -1]\n\n" + second},
      {"tables with no blank line",
       HEAD + first + "[[placement.edits]]\ndoor = [2, 0]\n[[placement.edits]]\nwindow = [5, -1]\n" + second},
      {"tables, no transform",
       HEAD +
           "[[placement]]\nelement = \"A\"\nbounds = [0, -4, 8, 0]\n[[placement.edits]]\ndoor = [2, 0]\n"
           "[[placement.edits]]\nwindow = [5, -1]\n" +
           second},
  };
  // The document's text with the patch taken; the patch taken back by it
  // gives the text again.
  const auto taken = [](const std::string& text, const model::TextPatch& patch) {
    Read held(text);
    std::string why;
    EXPECT_TRUE(held.document.apply(patch, why)) << why;
    const std::string out = held.document.text();
    EXPECT_TRUE(held.document.apply(model::reversed(patch), why)) << why;
    EXPECT_EQ(held.document.text(), text);
    EXPECT_EQ(read(out).placements.size(), Read(out).model().placements.size());
    return Read(out).model();
  };
  // Every move in this test is one step along x and two along z.
  const int32_t by[3] = {1, 0, 2};
  for (const auto& layout : layouts)
    for (const bool windows : {false, true}) {
      const std::string text = windows ? crlf(layout.text) : layout.text;
      SCOPED_TRACE(std::string(layout.what) + (windows ? ", CRLF" : ", LF"));
      const model::Model m = read(text);
      ASSERT_EQ(m.placements.size(), 2u);
      // The second placement's maxx and its empty edits must survive each act on the first.
      const auto kept = [&](const model::Model& after) {
        EXPECT_EQ(after.placements[1].maxx, m.placements[1].maxx);
        EXPECT_TRUE(after.placements[1].edits.empty());
      };
      model::TextPatch patch;
      std::string why;
      ASSERT_TRUE(model::move_patch(text, m, {0}, by, patch, why)) << why;
      const model::Model moved_model = taken(text, patch);
      kept(moved_model);
      EXPECT_EQ(moved_model.placements[0].edits, m.placements[0].edits);
      // The moved box's low x is exactly one more, the step along x.
      EXPECT_EQ(model::placement_box(moved_model.placements[0]).low[0],
                model::placement_box(m.placements[0]).low[0] + 1);

      // Turned left about (24, -2); the edits must read back unchanged.
      ASSERT_TRUE(model::turn_patch(text, m, {0}, {24, -2}, true, patch, why)) << why;
      const model::Model turned_model = taken(text, patch);
      kept(turned_model);
      EXPECT_EQ(turned_model.placements[0].edits, m.placements[0].edits);

      // Side faces painted with texture b; read back, the side-faces slot holds 1.
      ASSERT_TRUE(model::paint_patch(text, m, 0, model::FaceGroup::SIDE_FACES, 1, patch, why)) << why;
      const model::Model painted = taken(text, patch);
      kept(painted);
      EXPECT_EQ(painted.placements[0].edits, m.placements[0].edits);
      EXPECT_EQ(painted.placements[0].textures[model::texture_index(model::FaceGroup::SIDE_FACES)], 1);

      // Removing edit 0, the door, leaves the window as the only edit.
      ASSERT_TRUE(model::edit_removal(text, m, 0, 0, patch, why)) << why;
      const model::Model removed = taken(text, patch);
      kept(removed);
      ASSERT_EQ(removed.placements[0].edits.size(), 1u);
      EXPECT_EQ(removed.placements[0].edits[0], m.placements[0].edits[1]);

      const model::Copy copy = model::copy_of(text, m, {0});
      // Pasted as a copy at (60, 0); the third placement carries A's edits, and each act after it
      // works on that placement in the pasted text.
      ASSERT_TRUE(model::paste_patch(text, m, copy, {60, 0}, 0, model::Pasting::COPIES, patch, why)) << why;
      const model::Model three = taken(text, patch);
      ASSERT_EQ(three.placements.size(), 3u);
      EXPECT_EQ(three.placements[2].edits, m.placements[0].edits);
      const std::string pasted = applied(text, patch);
      ASSERT_TRUE(model::move_patch(pasted, three, {2}, by, patch, why)) << why;
      EXPECT_EQ(taken(pasted, patch).placements[2].edits, m.placements[0].edits);
      // The pasted placement is turned right about the paste point.
      ASSERT_TRUE(model::turn_patch(pasted, three, {2}, {60, 0}, false, patch, why)) << why;
      taken(pasted, patch);
      ASSERT_TRUE(model::paint_patch(pasted, three, 2, model::FaceGroup::SIDE_FACES, 1, patch, why)) << why;
      taken(pasted, patch);
      // Removing edit 1, the window, leaves only the door.
      ASSERT_TRUE(model::edit_removal(pasted, three, 2, 1, patch, why)) << why;
      EXPECT_EQ(taken(pasted, patch).placements[2].edits.size(), 1u);
    }
}
