// docs/state-dump.md lists the fields of every component type; the list is generated from the
// component tables (`grabline --dump-fields`), and this test keeps the page in step with them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/run_grabline.hpp"

namespace app_test {
namespace {

std::string generated_part(const std::string& doc) {
    const std::string begin = "<!-- fields:begin";
    const std::string end = "<!-- fields:end";
    const auto from = doc.find(begin);
    const auto to = doc.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from) return "(no markers)";
    const auto first_line = doc.find('\n', from) + 1;
    return doc.substr(first_line, to - first_line);
}

TEST(StateDumpDoc, ListsEveryFieldOfEveryComponentType) {
    const RunResult r = run_grabline("--dump-fields");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    ASSERT_NE(r.output.find("### Rope\n"), std::string::npos) << r.output;
    std::ifstream in(std::string(GRABLINE_SOURCE_DIR) + "/docs/state-dump.md");
    ASSERT_TRUE(in) << "docs/state-dump.md is missing";
    std::stringstream doc;
    doc << in.rdbuf();
    EXPECT_EQ(generated_part(doc.str()), r.output)
        << "docs/state-dump.md is out of step with the component tables: run "
           "`make field-docs` (scripts/update-field-docs.sh)";
}

}  // namespace
}  // namespace app_test
