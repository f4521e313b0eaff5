// What the player sees: a frame drawn with the software renderer.

#include "frontend/sdl/fonts.hpp"
#include "frontend/sdl/screenshot.hpp"
#include "scene_fixture.hpp"
#include "shell/theme.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quince::testing {
namespace {

class ScreenshotTest : public SceneTest {
protected:
    static void SetUpTestSuite() {
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        TTF_Quit();
    }

    // Draws the current scene to a PNG and reads it back.
    SDL_Surface* shoot() { return shoot(*host.scene(), QUINCE_SOURCE_DIR "/assets"); }
    static SDL_Surface* shoot(const Scene& scene, const std::string& assetDir) {
        sdl::Fonts fonts;
        const std::string path =
            ::testing::TempDir() + "quince-screenshot-test-" + std::to_string(getpid()) + ".png";
        const std::string error = sdl::writeScreenshot(scene, fonts, assetDir, path);
        EXPECT_EQ(error, "");
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        std::remove(path.c_str());
        SDL_Surface* rgba =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(loaded);
        return rgba;
    }

    static SDL_Color pixel(SDL_Surface* s, float x, float y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<int>(y) * s->pitch;
        const Uint8* p = row + static_cast<int>(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static bool near(SDL_Color c, Colour want) {
        const auto close = [](Uint8 got, float v) { return std::abs(got - v * 255) < 12; };
        return close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b);
    }
};

TEST_F(ScreenshotTest, CircleMarkerIsDrawnOnThePressedCellOnly) {
    load("Tateti");
    press("circulo5");
    frame();
    SDL_Surface* shot = shoot();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 720);
    ASSERT_EQ(shot->h, 1280);

    // On the ring's left side, halfway down: the circle's colour. In its middle
    // and at the same place in the first cell: the cell's own colour.
    const auto& ring = field("Circulo", 4);
    const Rect r = ring.bounds();
    const float stroke = ring.look.stroke;
    const SDL_Color onRing = pixel(shot, r.x + stroke / 2, r.y + r.h / 2);
    EXPECT_TRUE(near(onRing, ring.look.colour))
        << int(onRing.r) << "," << int(onRing.g) << "," << int(onRing.b);
    const Colour cell = field("Circulo", 4).parent()->look.colour;
    EXPECT_TRUE(near(pixel(shot, r.x + r.w / 2, r.y + r.h / 2), cell));
    const Rect first = field("Circulo", 0).bounds();
    EXPECT_TRUE(near(pixel(shot, first.x + stroke / 2, first.y + first.h / 2), cell));
    SDL_FreeSurface(shot);
}

// A cross is drawn as one shape: full colour where its arms meet and along
// them, the cell's colour between the arms.
// The app's picture of a moment is what its window would show, the play
// layer's overlay too: a round won by circles across the diagonal has the
// winning stroke through the middle of the middle circle, which is hollow.
TEST_F(ScreenshotTest, TheAppsPictureShowsTheWinningLineAsItsWindowWould) {
    const std::string base = ::testing::TempDir() + "quince-won-" + std::to_string(getpid());
    {
        std::ofstream script(base + ".qs");
        script << "load Tateti\nframe\npress circulo1\npress circulo4\npress circulo5\n"
                  "press circulo7\npress circulo9\nframe 2\n";
    }
    const std::string command = std::string(QUINCE_APP) + " --screenshot " + base + ".png" +
                                " --script " + base + ".qs > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    SDL_Surface* loaded = IMG_Load((base + ".png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::remove((base + ".qs").c_str());
    std::remove((base + ".png").c_str());
    ASSERT_NE(shot, nullptr);
    load("Tateti");
    const Rect middle = field("Circulo", 4).bounds();
    const SDL_Color at = pixel(shot, middle.x + middle.w / 2, middle.y + middle.h / 2);
    EXPECT_TRUE(near(at, theme::text)) << int(at.r) << "," << int(at.g) << "," << int(at.b);
    SDL_FreeSurface(shot);
}

TEST_F(ScreenshotTest, CrossMarkerHasSolidArmsAndAnOpenMiddleOfEachSide) {
    load("Tateti");
    press("circulo5");
    press("circulo1");
    frame();
    SDL_Surface* shot = shoot();
    ASSERT_NE(shot, nullptr);
    const auto& cross = field("Cruz", 0);
    const Rect r = cross.bounds();
    const Colour cell = cross.parent()->look.colour;
    EXPECT_TRUE(near(pixel(shot, r.x + r.w / 2, r.y + r.h / 2), cross.look.colour));
    EXPECT_TRUE(near(pixel(shot, r.x + r.w / 4, r.y + r.h / 4), cross.look.colour));
    EXPECT_TRUE(near(pixel(shot, r.x + r.w / 2, r.y + 4), cell));
    EXPECT_TRUE(near(pixel(shot, r.x + 4, r.y + r.h / 2), cell));
    SDL_FreeSurface(shot);
}

// A PNG with only its header: what the loader must judge a picture by.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    const auto number = [](std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 255);
    };
    const auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (const char ch : bytes) {
            c ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    std::string chunk = "IHDR";
    number(chunk, width);
    number(chunk, height);
    chunk += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, not interlaced
    std::string png = "\x89PNG\r\n\x1a\n";
    number(png, 13);
    png += chunk;
    number(png, crc(chunk));
    return png;
}

// A picture is refused by the size its header gives, before decoding it
// (16000 x 16000 from a 1 MB file took 2 GB and seconds), and the scene is
// drawn without it. Pictures are 4096 pixels a side at most; one that is not
// a PNG at all is refused too, since its size was never checked.
TEST_F(ScreenshotTest, PictureTooLargeOrNotAPngIsLeftOutWithAMessage) {
    struct Case {
        int width, height;
        const char* format;  // "png", "bmp", or "header" for a header alone
        const char* message; // nullptr: drawn, no message
    };
    const std::array<Case, 7> cases{{
        {4096, 1, "png", nullptr},
        {1, 4096, "png", nullptr},
        {4097, 1, "png", "is 4097 x 1 pixels, larger than the 4096 x 4096"},
        {1, 4097, "png", "is 1 x 4097 pixels, larger than the 4096 x 4096"},
        {16000, 16000, "header", "is 16000 x 16000 pixels, larger than the 4096 x 4096"},
        {8, 8, "bmp", "does not begin as a PNG file"},
        {0, 0, "empty", "does not begin as a PNG file"},
    }};
    const std::string assets = ::testing::TempDir() + "quince-pictures-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(assets.c_str(), 0755), 0);
    const std::string file = assets + "/cuadro.png";
    for (const auto& c : cases) {
        const std::string format = c.format;
        if (format == "png" || format == "bmp") {
            SDL_Surface* red =
                SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_NE(red, nullptr);
            SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
            ASSERT_EQ(format == "png" ? IMG_SavePNG(red, file.c_str())
                                      : SDL_SaveBMP(red, file.c_str()),
                      0);
            SDL_FreeSurface(red);
        } else {
            std::ofstream(file, std::ios::binary)
                << (format == "header" ? pngHeader(c.width, c.height) : "");
        }
        // A 520-unit box, drawn at 1 pixel a unit: the one-pixel line or column
        // that a long thin picture becomes runs through the box's centre.
        Scene scene("Cuadro");
        scene.root().add<ImageElement>("cuadro", Rect{100, 100, 520, 520}, "cuadro",
                                       Colour{1, 1, 1, 1});
        ::testing::internal::CaptureStderr();
        SDL_Surface* shot = shoot(scene, assets);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(shot, nullptr);
        const auto* p = static_cast<const Uint8*>(shot->pixels) + 360 * shot->pitch + 360 * 4;
        const bool drawn = p[0] > 200 && p[1] < 50 && p[2] < 50;
        SDL_FreeSurface(shot);
        const std::string where =
            std::to_string(c.width) + " x " + std::to_string(c.height) + " " + format + ": " + said;
        if (c.message) {
            EXPECT_FALSE(drawn) << where;
            EXPECT_NE(said.find("quince: "), std::string::npos) << where;
            EXPECT_NE(said.find(file), std::string::npos) << where;
            EXPECT_NE(said.find(c.message), std::string::npos) << where;
        } else {
            EXPECT_TRUE(drawn) << where;
            EXPECT_EQ(said, "") << where;
        }
    }
    std::remove(file.c_str());
    rmdir(assets.c_str());
}

// The picture goes in under another name and is renamed over the target:
// the result must still be what writing the file in place gave.
TEST_F(ScreenshotTest, ReplacingAPictureKeepsItsModeAndFollowsALink) {
    load("Tateti");
    sdl::Fonts fonts;
    const std::string folder = ::testing::TempDir() + "quince-replace-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string fresh = folder + "/fresh.png", old = folder + "/old.png",
                      link = folder + "/link.png";
    std::ofstream(old, std::ios::binary) << std::string(1 << 20, 'x');
    ASSERT_EQ(chmod(old.c_str(), 0600), 0);
    ASSERT_EQ(symlink("old.png", link.c_str()), 0);
    const mode_t umaskBefore = umask(022);
    EXPECT_EQ(sdl::writeScreenshot(*host.scene(), fonts, QUINCE_SOURCE_DIR "/assets", fresh), "");
    umask(umaskBefore);
    EXPECT_EQ(sdl::writeScreenshot(*host.scene(), fonts, QUINCE_SOURCE_DIR "/assets", link), "");

    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "a new picture takes the umask, as any new file";
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    ASSERT_EQ(stat(old.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_LT(st.st_size, 1 << 20) << "the old bytes were not all replaced";
    SDL_Surface* loaded = IMG_Load(old.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    SDL_FreeSurface(loaded);

    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fresh.png", "link.png", "old.png"}));
    for (const auto& name : names)
        std::remove((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

TEST_F(ScreenshotTest, UnwritablePathIsAnErrorNotACrash) {
    load("Tateti");
    sdl::Fonts fonts;
    const std::string error = sdl::writeScreenshot(
        *host.scene(), fonts, QUINCE_SOURCE_DIR "/assets", "/nonexistent-dir/shot.png");
    EXPECT_NE(error.find("cannot write /nonexistent-dir/shot.png"), std::string::npos) << error;
}

} // namespace
} // namespace quince::testing
