/*
 * Forwards the game's requests to the host activity as static method calls, each named by class,
 * method and signature, through one helper that drops the result.
 */
#include "game/common/demo_class.hpp"

#include "engine/director.hpp"
#include "engine/services/host_bridge.hpp"

namespace {
void callHost(const char* className, const char* method, const char* signature) {
    // A failed lookup is silent by design: the host may not offer every method.
    (void)snug::Director::instance().host().callStaticMethod(className, method, signature);
}
} // namespace

void demoClass::VelPromotion_ShowMoreButton() {
    callHost(kHostActivityClass, "showMore", kHostInstanceSignature);
}

void demoClass::VelPromotion_HideMoreButton() {
    callHost(kHostActivityClass, "hideMore", kHostInstanceSignature);
}

// The flag picks between two host methods, since the signature used here takes no arguments.
void demoClass::VelPromotion_ShowHomeScreenPopup(bool show) {
    callHost(kHostActivityClass, show ? "mainScreenTrue" : "mainScreenFalse", kHostInstanceSignature);
}

// Uses the ads class and "()V", a method that returns nothing, unlike the other calls.
void demoClass::ShowFullScreenAd() {
    callHost(kHostAdsClass, "showInterstitialAd", "()V");
}

void demoClass::BackKeyToHost() {
    callHost(kHostActivityClass, "getInstance", kHostInstanceSignature);
}
