// Entry of e2e_tests.exe. Exit codes of programs under Wine are unreliable after a crash, so the
// run ends with an explicit line that scripts/test looks for.
#include <gtest/gtest.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    if (::testing::GTEST_FLAG(list_tests)) return failed;
    const auto* unit = ::testing::UnitTest::GetInstance();
    if (failed == 0 && unit->test_to_run_count() > 0 && unit->failed_test_count() == 0) {
        std::printf("[e2e] ALL %d TESTS PASSED\n", unit->successful_test_count());
    } else {
        std::printf("[e2e] FAILED (%d failed, %d run)\n", unit->failed_test_count(), unit->test_to_run_count());
    }
    std::fflush(stdout);
    return failed == 0 && unit->test_to_run_count() > 0 ? 0 : 1;
}
