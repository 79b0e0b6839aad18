// The sample documents of examples/: each one's listing and word count
// report, compared byte for byte with the expected files kept beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "expect.h"

using expecttest::SIGNON;
using runtest::run;

namespace {

struct Sample {
    const char* name;  // examples/NAME, with NAME.src, NAME.show and NAME.count beside it
    const char* what;
};

void PrintTo(const Sample& s, std::ostream* os) { *os << s.name << ": " << s.what; }

// clang-format off
const Sample SAMPLES[] = {
    {"letter", "a letter with a history header, soft line ends and inline marks"},
    {"report", "a report with page layout, headers, footers, headings, footnotes and a table"},
    {"formletter", "a merge-print form letter with index entries and a page reference"},
    {"rulers", "a price list with rulers, tab stops, indents and two columns"},
};
// clang-format on

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f) << "can't read " << path;
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The programs run in the project's root, as the README shows them, so
// that seqcount's report names each document examples/NAME.
class InRoot {
public:
    InRoot() {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here)) before_ = here;
        std::filesystem::current_path(std::filesystem::path(EXAMPLES_DIR).parent_path());
    }
    ~InRoot() {
        if (!before_.empty()) std::filesystem::current_path(before_);
    }
    InRoot(const InRoot&) = delete;
    InRoot& operator=(const InRoot&) = delete;

private:
    std::string before_;
};

class Example : public testing::TestWithParam<Sample> {
protected:
    std::string path() const { return std::string("examples/") + GetParam().name; }
    InRoot root_;
};

TEST_P(Example, ListingIsTheExpectedOne) {
    runtest::Result r = run(runtest::seqshow(), {}, slurp(path()));
    EXPECT_EQ(r.out, slurp(path() + ".show"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST_P(Example, CountIsTheExpectedOne) {
    runtest::Result r = run(runtest::seqcount(), {path()}, "");
    EXPECT_EQ(r.out, slurp(path() + ".count"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Samples, Example, testing::ValuesIn(SAMPLES),
                         [](const testing::TestParamInfo<Sample>& sample) { return std::string(sample.param.name); });

// One run over all the samples reports each as it is reported alone: the
// history header of one document does not change the counts of the next.
TEST(Examples, OneRunReportsEachSampleAsAlone) {
    InRoot root;
    std::vector<std::string> args;
    std::string expected = SIGNON;
    for (const Sample& s : {SAMPLES[0], SAMPLES[0], SAMPLES[1], SAMPLES[2], SAMPLES[3], SAMPLES[0]}) {
        args.push_back(std::string("examples/") + s.name);
        expected += slurp(args.back() + ".count").substr(SIGNON.size());
        // clang-format on
    }
    runtest::Result r = run(runtest::seqcount(), args, "");
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// A sample added to examples/ is checked only once it is listed above.
TEST(Examples, EveryDescribedSampleIsChecked) {
    std::set<std::string> listed;
    for (const Sample& s : SAMPLES) listed.insert(s.name);
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".src") continue;
        std::string name = entry.path().stem().string();
        EXPECT_TRUE(listed.count(name)) << "examples/" << name << ".src describes a sample that no case checks";
    }
}

}  // namespace
