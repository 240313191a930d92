// The test process's own scratch folder.
#include "tests/scratch/scratch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Never freed: the folder is removed at exit, after the statics may have gone.
const std::string* scratch = nullptr;

void RemoveIfPassed()
{
    if (testing::UnitTest::GetInstance()->Passed()) {
        std::error_code ignored;
        std::filesystem::remove_all(*scratch, ignored);
    }
}

} // namespace

const char* ScratchDir()
{
    if (!scratch) {
        std::filesystem::create_directories(GORV_SCRATCH_BASE);
        std::string pattern = std::string(GORV_SCRATCH_BASE) + "/" + std::to_string(getpid()) + "-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            perror(pattern.c_str());
            std::abort();
        }
        scratch = new std::string(pattern);
        std::atexit(RemoveIfPassed);
    }
    return scratch->c_str();
}
