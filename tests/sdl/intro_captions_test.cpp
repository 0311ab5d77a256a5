// The words over the intro film, in every language the package offers, fit the boxes the intro scene
// gives them, drawn as the painter draws them (its fonts for the language, wrapped at the box's
// width), in the smallest window the game allows and at 1280 x 720.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/intro_scene.h"
#include "data/data_support.h"
#include "data/game_localize.h"
#include "platform/game_object.h"
#include "platform/localization.h"
#include "platform/sdl/fonts.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/skip.h"

namespace {

class IntroCaptions : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  void TearDown() override {
    TTF_Quit();
    AppFolders::TearDown();
  }
};

struct Caption {
  const char* object;  // the text's object in the intro scene
  std::vector<std::string_view> keys;
};

TEST_F(IntroCaptions, FitTheirBoxesInEveryLanguageAtTheSmallestWindowAndAt720p) {
  engine::World w;
  content::buildIntro(w);  // the boxes as the scene lays them out
  const std::vector<Caption> captions{
      {"Title", {GameLocalize::KeyIntroTitle}},
      {"Line",
       {GameLocalize::KeyIntroStory1, GameLocalize::KeyIntroStory2, GameLocalize::KeyIntroStory3,
        GameLocalize::KeyIntroStory4}},
      {"Skip", {GameLocalize::KeySkip}},  // hidden at first: found through the intro's Skip
  };
  const std::vector<std::string> languages = engine::localization::availableLanguages();
  ASSERT_GE(languages.size(), 2u) << "English and French at least";
  for (const std::string& language : languages) {
    const auto table = engine::localization::loadTable("Game", language);
    const engine::sdl::FontChoice fonts = engine::sdl::findFonts(language);
    for (const Caption& c : captions) {
      engine::GameObject* o = w.find(c.object);
      if (!o && std::string_view(c.object) == "Skip")
        o = w.find("Intro")->getComponent<Skip>()->skipButton.get();
      ASSERT_NE(o, nullptr) << c.object;
      const auto* t = o->getComponentInChildren<engine::Text>(true);
      const auto* box = t ? t->gameObject().getComponent<engine::UiRect>() : nullptr;
      ASSERT_NE(box, nullptr) << c.object;
      // The smallest window (640 wide) and 1280 x 720, letterboxed to 16:9: the canvas is 1080 high.
      for (const int height : {360, 720}) {
        const float k = static_cast<float>(height) / 1080;
        const int pixels = static_cast<int>(std::lround(static_cast<float>(t->fontSize) * k));
        const int width = static_cast<int>(box->size.x * k);
        TTF_Font* font = TTF_OpenFont((t->bold ? fonts.bold : fonts.text).c_str(), pixels);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        for (const std::string_view key : c.keys) {
          const std::string& words = table.getEntry(key);
          SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(
              font, words.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(width));
          ASSERT_NE(drawn, nullptr) << TTF_GetError();
          EXPECT_LE(drawn->w, width) << language << " " << key << " at " << height << ": " << words;
          EXPECT_LE(drawn->h, box->size.y * k) << language << " " << key << " at " << height << ": " << words;
          SDL_FreeSurface(drawn);
        }
        TTF_CloseFont(font);
      }
    }
  }
}

}  // namespace
