#include "game/Boot.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Services.h"
#include "engine/store/DataDir.h"
#include "engine/store/Store.h"
#include "engine/store/StorePump.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/enums/Data.h"
#include "game/flow/GameController.h"
#include "toolkit/Rnd.h"
#include "toolkit/ToolkitTypes.h"

using namespace engine;

namespace {

// Remote configuration counts its delay, haptic patterns move on and the social SDK answers,
// once a frame before the components run.
class ServiceTicker : public Subsystem {
public:
    int priority() const override { return SubsystemPriority::kServices; }
    void BeginFrame() override { Services::Tick(Time::unscaledDeltaTime()); }
};

}  // namespace

void Boot::RegisterTypes() {
    RegisterCoreTypes();
    RegisterAnimTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterToolkitTypes();
    RegisterGameTypes();
}

Boot::Boot(BootSettings settings) : settings_(std::move(settings)) {
    // Execution orders are taken when a component is created: register before any exists.
    RegisterTypes();
    Assets::SetContentRoot(settings_.contentDir.string());

    dataDir_ = DataDir::Resolve(settings_.dataDir);
    std::string error;
    if (dataDir_.empty()) {
        Log::Warning("boot: no data directory; progress will not be saved");
    } else if (!DataDir::Ensure(dataDir_, &error)) {
        Log::Warning("boot: cannot create the data directory " + dataDir_.string() + " (" + error +
                     ")");
    }
    if (!dataDir_.empty()) {
        StoreOptions store;
        store.describeRestored = [](const Store& restored) {
            const int level = restored.GetInt(
                DataName(Data::Level), std::get<int>(GameController::Datas().at(Data::Level)));
            return "you return to level " + std::to_string(level);
        };
        store.writerThread = !settings_.browserSave;
        store.writeAheadLog = !settings_.browserSave;
        Store::OpenMain(dataDir_, store);
    }

    ServiceSettings services;
    services.dataDir = dataDir_;
    services.contentDir = settings_.contentDir;
    services.remoteConfigDelay = settings_.remoteConfigDelay;
    services.socialFail = settings_.socialFail;
    services.verbose = settings_.verbose;
    Services::Install(services);  // the start-up scene initialises them

    if (settings_.seed) Rnd::Seed(*settings_.seed);

    runtime_ = std::make_unique<Runtime>();
    Assets::InstallSceneLoader(*runtime_);
    runtime_->AddSubsystem<ServiceTicker>();
    if (settings_.browserSave) runtime_->AddSubsystem<StorePump>();
    input_ = &runtime_->AddSubsystem<InputSystem>();
    runtime_
        ->AddSubsystem<PhysicsWorld>();  // headless too: the game's contacts and queries need it
    if (settings_.input) {               // handed over whole: a long script is not kept twice
        input_->AddScript(std::move(*settings_.input));
        settings_.input.reset();
    }
}

Boot::~Boot() { Shutdown(); }

bool Boot::Shutdown() {
    if (!runtime_) return saved_;
    runtime_.reset();
    Services::Shutdown();
    saved_ = Store::CloseMain();
    return saved_;
}

bool Boot::LoadFirstScene() {
    if (settings_.firstScene.empty()) return true;
    return runtime_->LoadSceneNow(settings_.firstScene);
}
