#pragma once

// Calls into the host activity. Each looks the host's static method up and calls it if found; without a
// host (desktop, headless) nothing happens.
class demoClass {
public:
    static void VelPromotion_ShowMoreButton();
    static void VelPromotion_HideMoreButton();
    static void VelPromotion_ShowHomeScreenPopup(bool show);
    static void ShowFullScreenAd();
    // The back key on the splash and home screens hands over to the host.
    static void BackKeyToHost();
};

// The host's main activity class and the signature of its static methods.
inline constexpr const char* kHostActivityClass = "com/plomex/snugtail/snugtail";
inline constexpr const char* kHostInstanceSignature = "()Lcom/plomex/snugtail/snugtail;";
// Our host activity base class, which shows full-screen ads.
inline constexpr const char* kHostAdsClass = "com/plomex/snugtail/SnugtailActivity";
