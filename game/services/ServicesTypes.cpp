#include "game/services/ServicesTypes.h"

#include "game/services/ABTestManager.h"
#include "game/services/ExceptionHandler.h"
#include "game/services/Initializer.h"
#include "game/services/SocialSdkInitializer.h"

void RegisterServicesTypes() {
    ABTestManager::Register();
    Initializer::Register();
    SocialSdkInitializer::Register();
    ExceptionHandler::Register();
}
