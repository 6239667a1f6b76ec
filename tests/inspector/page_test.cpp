// The review page as a file, without a browser (the browser tests are tests/page/): each
// command's page is one whole HTML document that names nothing outside itself, with one card per
// record, and text from outside (a path) written as text, never as markup. These run under the
// sanitizers and valgrind with the rest of the inspector's tests.
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

size_t count_of(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

struct page_case {
    std::vector<std::string> args;
    int status;
    size_t cards;
};

TEST(Page, EachCommandWritesOneSelfContainedDocument) {
    const std::vector<page_case> cases = {
            {{"list", "--format", "html"}, 0, 15},
            {{"list", "--all", "--format", "html"}, 0, 75},
            {{"show", "0x8001", "--format", "html", "--actuator", "default"}, 0, 1},
            {{"compose", "click:0.6", "50ms", "thud", "--format", "html"}, 0, 1},
            {{"diff", DIFF_BASE_LIBRARY, DIFF_ONE_SAMPLE_LIBRARY, "--format", "html"}, 1, 4},
            {{"check", LIBRARY_PATH, "--format", "html"}, 0, 0},
    };
    for (const page_case& c : cases) {
        const run_result run = run_inspector(c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
        EXPECT_EQ(run.out.substr(run.out.size() - 8), "</html>\n");
        EXPECT_EQ(count_of(run.out, "<article class=\"card\""), c.cards);
        // Every reference stays inside the page: an anchor or a data URI.
        const std::regex reference("(src|href)=\"([^\"]*)\"");
        for (std::sregex_iterator it(run.out.begin(), run.out.end(), reference), end; it != end;
             ++it) {
            const std::string target = (*it)[2];
            EXPECT_TRUE(target.rfind("#", 0) == 0 || target.rfind("data:", 0) == 0) << target;
        }
        EXPECT_EQ(count_of(run.out, "<script>"), 1u);
    }
}

TEST(Page, PathsAreWrittenAsTextNotMarkup) {
    scratch_folder folder;
    const std::string odd = folder.path() + "/a<b>&\"c'\x1b.so";
    ASSERT_EQ(symlink(LIBRARY_PATH, odd.c_str()), 0);
    const run_result run = run_inspector({"list", "--library", odd, "--format", "html"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("a&lt;b&gt;&amp;&quot;c&#39;\\x1b.so"), std::string::npos);
    EXPECT_EQ(run.out.find("a<b>"), std::string::npos);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

}  // namespace
