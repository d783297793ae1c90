// A long path in one line: what gives way and what stays, measured as the headless toolkit measures (a glyph of
// half the em: 100 twips at 10 pt).
#include "forms/fit.h"
#include <gtest/gtest.h>

namespace {

TEST(FitPath, TheMiddleGivesWayWhileTheRootAndTheLastNameStay) {
    struct Case {
        const char* line;
        const char* path;
        int glyphs; // the width, in glyphs
        const char* shown;
    };
    const Case cases[] = {
        {"{path}", "E:\\a\\b.txt", 10, "E:\\a\\b.txt"},
        {"{path}", "E:\\folder\\deeper\\name.txt", 18, "E:\\folde\u2026\\name.txt"},
        {"First: {path}", "docs/year1/plan.txt", 21, "First: docs\u2026/plan.txt"},
        {"{path}", "E:\\aaaaaaaaaaaaaaaaaaaaaa.txt", 11, "E:\\aa\u2026a.txt"},
        {"{path}", "d\u00fcsseldorf\\\u00e4rger.txt", 14, "d\u00fcs\u2026\\\u00e4rger.txt"},
        {"No path here", "E:\\x", 12, "No path here"},
    };
    vk::forms::HeadlessToolkit toolkit;
    vk::forms::Font font;
    font.size = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string shown = vk::forms::fit_path(toolkit, font, c.line, c.path, c.glyphs * 100.0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(toolkit.measure(font, shown).width, c.glyphs * 100.0);
    }
}

} // namespace
