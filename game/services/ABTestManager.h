// Holds the A/B-test value read from remote configuration at start-up. One holder lives for
// the whole process: it survives scene loads, and any later one destroys itself.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/base/MB.h"

class ABTestManager : public MB {
public:
    static void Register();  // for content

    static inline engine::Ref<ABTestManager> Instance;  // the one live holder

    void Awake() override;
    void Init();  // reads "ab_test_key" (default "default") and logs it
    const std::string& TestABVariable() const { return testABVariable_; }  // empty until Init

    static constexpr const char* kKey = "ab_test_key";
    static constexpr const char* kDefault = "default";

private:
    std::string testABVariable_;
};
