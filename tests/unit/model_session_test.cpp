// A model in the window kept in step with its file: every save shown, the
// window's writes only over its own text, and the history kept until the
// text on disk is another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/model_textures.h"
#include "model/document.h"
#include "model/model_session.h"
#include "support/allocation_counter.h"
#include "support/gl_fake.h"
#include "support/image_fixtures.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A model whose translate[2] is z, for telling one save from another.
// The patch that makes the whole text `from` into `to`.
model::TextPatch whole(const std::string& from, const std::string& to) { return {{{0, from, to}}}; }

std::string model_at(int z) {
  // Appended, not a literal + a temporary: g++ 12 warns of a false overrun there.
  std::string text = "format = 1\n[view]\ntranslate = [0.0, 0.0, ";
  text += std::to_string(z);
  return text + ".0]\n";
}

// The session reads what was saved last, even when two saves share their
// size and their modification time, or come before it looks at all.
TEST(ModelSession, ShowsTheLastSave) {
  fixtures::TempDir dir;
  const fs::path model = dir.path() / "m.toml";
  write(model, model_at(-10));
  gl_fake::reset(false);
  model::ModelSession session(model.string());
  std::string error;
  ASSERT_TRUE(session.open(error)) << error;
  session.start(scene::GL_TEXTURES);
  EXPECT_EQ(session.model().translate[2], -10.0f);

  write(model, model_at(-20));
  write(model, model_at(-30));
  session.follow();
  EXPECT_EQ(session.model().translate[2], -30.0f) << "two saves in a row";

  // Same size, same time stamp: only the bytes differ.
  const auto time = fs::last_write_time(model);
  write(model, model_at(-40));
  fs::last_write_time(model, time);
  session.follow();
  EXPECT_EQ(session.model().translate[2], -40.0f) << "a save of the same size within one tick";

  fs::remove(model);
  session.follow();
  EXPECT_EQ(session.state(), "m.toml was deleted or moved: Ctrl+S writes it again");
  EXPECT_EQ(session.model().translate[2], -40.0f) << "the last good model stays";
  session.follow();
  EXPECT_EQ(session.state(), "m.toml was deleted or moved: Ctrl+S writes it again") << "until the file comes back";
  write(model, "format = 1\n[view]\ntranslate = 3\n");
  session.follow();
  EXPECT_NE(session.state().find("m.toml:3:13: 'translate'"), std::string::npos) << session.state();
  write(model, model_at(-50));
  session.follow();
  EXPECT_EQ(session.state(), "reloaded");
  EXPECT_EQ(session.model().translate[2], -50.0f);

  // Following while nothing changes reads nothing and allocates nothing.
  EXPECT_FALSE(session.follow());
  const size_t before = allocation_counter::count();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(session.follow());
  EXPECT_EQ(allocation_counter::count(), before);
}

// The window's writes: only over the text last read or written, only a good
// model, only a file that may be written, through a link to its file.
TEST(ModelSession, WritesOnlyOverItsOwnText) {
  fixtures::TempDir dir;
  const fs::path target = dir.path() / "store.toml", link = dir.path() / "m.toml";
  const std::string first = "format = 1\n[[placement]]\nelement = \"W\"\nbounds = [-5, -5, 5, 5]\n";
  write(target, first);
  fs::create_symlink("store.toml", link);
  gl_fake::reset(false);
  model::ModelSession session(link.string());
  std::string error, why;
  ASSERT_TRUE(session.open(error)) << error;
  session.start(scene::GL_TEXTURES);
  using Write = model::ModelSession::Write;

  const std::string second = first + "edits = [{ remove = [1, 1] }]\n";
  ASSERT_EQ(session.write({{{first.size(), "", "edits = [{ remove = [1, 1] }]\n"}}}, why), Write::WRITTEN) << why;
  EXPECT_TRUE(fs::is_symlink(link)) << "the link is kept";
  EXPECT_EQ(read(target), second) << "the file it points to is written";
  EXPECT_EQ(session.text(), second);
  ASSERT_EQ(session.model().placements[0].edits.size(), 1u) << "the written text is the model at once";
  EXPECT_FALSE(session.follow()) << "its own write is no change to read";

  EXPECT_EQ(session.write(whole(second, "format = 1\n[view]\ntranslate = 3\n"), why), Write::REFUSED);
  EXPECT_NE(why.find("'translate' must be"), std::string::npos) << why;
  EXPECT_EQ(read(target), second);

  // Another program's save is shown, never written over.
  const std::string outside = second + "# theirs\n";
  write(target, outside);
  EXPECT_EQ(session.write(whole(second, first), why), Write::OUTSIDE_SAVE);
  EXPECT_EQ(read(target), outside);
  EXPECT_EQ(session.text(), outside);

  fs::permissions(target, fs::perms::owner_read);
  EXPECT_EQ(session.write(whole(outside, first), why), Write::REFUSED);
  EXPECT_NE(why.find(target.string()), std::string::npos) << why;
  EXPECT_EQ(read(target), outside);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);

  // A text with an error on disk is shown as an error, and not written over.
  write(target, "format = \n");
  session.follow();
  EXPECT_EQ(session.write(whole(outside, first), why), Write::REFUSED);
  EXPECT_NE(why.find("the file has an error"), std::string::npos) << why;
  EXPECT_EQ(read(target), "format = \n");
}

// The history points into the text: it is forgotten when the text on disk
// is another, and only then.
TEST(ModelSession, TheHistoryGoesOnlyWithAnotherText) {
  fixtures::TempDir dir;
  const fs::path model = dir.path() / "m.toml";
  const fs::path texture = dir.path() / "t.bmp";
  const std::string text = "format = 1\n[[texture]]\nname = \"t\"\nfile = \"t.bmp\"\n";
  write(model, text);
  write(texture, "not a picture");
  gl_fake::reset(false);
  fixtures::Messages boxes;
  model::ModelSession session(model.string());
  std::string error;
  ASSERT_TRUE(session.open(error)) << error;
  session.start(scene::GL_TEXTURES);
  const uint64_t outside = session.outside_revision();
  const auto kept = [&](const char* what) {
    EXPECT_EQ(session.outside_revision(), outside) << what;
    EXPECT_EQ(session.text(), text) << what;
  };

  session.reload();
  kept("F5");
  fs::last_write_time(model, fs::last_write_time(model) + std::chrono::seconds(5));
  EXPECT_TRUE(session.follow()) << "a touch is read";
  kept("a touch");
  fs::remove(model);
  write(model, text);
  EXPECT_TRUE(session.follow()) << "a save is read";
  kept("another program saving the same bytes");
  write(texture, "still not a picture, but another");
  EXPECT_TRUE(session.follow()) << "a texture's save is read";
  kept("a texture's change");

  write(model, text + "# another text\n");
  EXPECT_TRUE(session.follow());
  EXPECT_NE(session.outside_revision(), outside) << "another text";
  EXPECT_EQ(session.text(), text + "# another text\n");
}

// A deleted file: no act writes until Ctrl+S writes the shown text back,
// never over a file, through a link to nothing to the file it names; the
// history stays, for the text is the same.
TEST(ModelSession, ADeletedFileIsWrittenBackOnlyWhenAsked) {
  fixtures::TempDir dir;
  const fs::path target = dir.path() / "store.toml", link = dir.path() / "m.toml";
  const std::string text = "format = 1\n[[placement]]\nelement = \"W\"\nbounds = [-5, -5, 5, 5]\n";
  write(target, text);
  fs::create_symlink("store.toml", link);
  gl_fake::reset(false);
  model::ModelSession session(link.string());
  std::string error, why;
  ASSERT_TRUE(session.open(error)) << error;
  session.start(scene::GL_TEXTURES);
  using Write = model::ModelSession::Write;
  const uint64_t outside = session.outside_revision();
  const std::string gone = "m.toml was deleted or moved: Ctrl+S writes it again";

  EXPECT_EQ(session.write_back(why), Write::REFUSED) << "the file is there";
  fs::remove(target);
  const model::TextPatch edit = {{{text.size(), "", "edits = [{ remove = [1, 1] }]\n"}}};
  EXPECT_EQ(session.write(edit, why), Write::GONE) << "seen at the write, before any look";
  EXPECT_EQ(why, gone);
  EXPECT_EQ(session.state(), gone);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(session.text(), text) << "the model shown stays";

  ASSERT_EQ(session.write_back(why), Write::WRITTEN) << why;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(target), text) << "written through the link to nothing";
  EXPECT_EQ(session.state(), "wrote m.toml again");
  EXPECT_EQ(session.outside_revision(), outside) << "the history stays";
  EXPECT_FALSE(session.follow()) << "its own write is no change to read";
  ASSERT_EQ(session.write(edit, why), Write::WRITTEN) << why;

  // Deleted again, and another program's file there before Ctrl+S.
  fs::remove(target);
  session.follow();
  EXPECT_EQ(session.write(edit, why), Write::GONE);
  const std::string theirs = "format = 1\n# theirs\n";
  write(target, theirs);
  EXPECT_EQ(session.write_back(why), Write::OUTSIDE_SAVE);
  EXPECT_EQ(read(target), theirs) << "never written over";
  EXPECT_EQ(session.text(), theirs) << "read as another program's save";
  EXPECT_FALSE(session.gone());
}

}  // namespace
