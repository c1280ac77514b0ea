#pragma once
// A scenario that runs with the translations as shipped, whatever an earlier scenario pointed the
// catalogue at, and leaves the language English again for the next one.
#include "core/i18n/translator.hpp"
#include "sim/app_fixture.hpp"
#include "support/source_tree.hpp"

namespace relaydesk::sim {

class ShippedTranslationsFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        set_program_dir(tests::source_tree());
    }
    void TearDown() override {
        AppFixture::TearDown();
        set_language("en");
    }
};

}  // namespace relaydesk::sim
