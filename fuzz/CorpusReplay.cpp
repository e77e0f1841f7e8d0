// Replays a fuzz target's corpus (every file of its folder) as a unit test of the
// normal suite: each input the fuzzer once found interesting must still run
// through the target without breaking one of its checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

// The test is named after its target (jet_fuzz, ...).
#define MARVOLIN_CORPUS_TEST(target) TEST(FuzzCorpus, target)

MARVOLIN_CORPUS_TEST(MARVOLIN_FUZZ_TARGET) {
    if (LLVMFuzzerInitialize) {
        static char name[] = "corpus_replay";
        static char* args[] = {name, nullptr};
        int argc = 1;
        char** argv = args;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(MARVOLIN_FUZZ_CORPUS))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 5u) << "the corpus " << MARVOLIN_FUZZ_CORPUS << " is missing";
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
                  0);
    }
}

}  // namespace
