#include "apps/desktop/late_services.hpp"

#include "apps/host_common/host_settings.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <cstring>
#include <dlfcn.h>
#include <system_error>
#include <utility>

namespace snug {
namespace {

// The engine functions the module calls in the program that loads it (sound_http_exports.list).
// Referenced here, so every such program links them even where nothing else of its own calls them.
[[maybe_unused]] __attribute__((used)) const void* const kCalledByTheModule[] = {
    reinterpret_cast<const void*>(&assetSource),
    reinterpret_cast<const void*>(&logWarning),
    reinterpret_cast<const void*>(&outsideText),
};

} // namespace

bool SoundHttpLoader::load() {
    std::lock_guard lock(m_mutex);
    return loadLocked();
}

bool SoundHttpLoader::loadLocked() {
    if (m_tried) {
        return m_module != nullptr;
    }
    m_tried = true;
    if (m_path.empty()) {
        m_problem = "the program's own folder is unknown";
        logWarning("desktop: cannot load %s (%s): no sound and no HTTP", kSoundHttpModuleFile,
                   m_problem.c_str());
        return false;
    }
    // Local: the module's libraries stay out of the lookups of everything loaded after it.
    void* handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        m_problem = outsideText(why != nullptr ? why : m_path.string());
    } else if (auto* entry =
                   reinterpret_cast<const SoundHttpModule* (*)()>(::dlsym(handle, kSoundHttpModuleEntry));
               entry == nullptr) {
        m_problem = outsideText(m_path.string()) + " has no " + kSoundHttpModuleEntry;
    } else if (const SoundHttpModule* module = entry();
               module == nullptr || std::strcmp(module->build, SNUG_SOUND_HTTP_MODULE_BUILD) != 0) {
        m_problem = outsideText(m_path.string()) + " is from another build";
    } else {
        m_module = module;
        m_decoder = m_module->makeSoundDecoder();
    }
    // The handle is never closed: unloading curl's and OpenSSL's libraries while threads of theirs may
    // linger is riskier than keeping a refused module mapped.
    if (m_module == nullptr) {
        logWarning("desktop: cannot load %s (%s): no sound and no HTTP", kSoundHttpModuleFile,
                   m_problem.c_str());
    }
    return m_module != nullptr;
}

SoundDecoder* SoundHttpLoader::soundDecoder() {
    std::lock_guard lock(m_mutex);
    return loadLocked() ? m_decoder.get() : nullptr;
}

std::unique_ptr<CurlHttpWorker> SoundHttpLoader::makeHttpWorker(const CurlHttpSettings& settings,
                                                                CurlHttpWorker::Reply reply) {
    const SoundHttpModule* module = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!loadLocked()) {
            return nullptr;
        }
        module = m_module;
    }
    return module->makeHttpWorker(settings, std::move(reply));
}

std::string SoundHttpLoader::problem() {
    std::lock_guard lock(m_mutex);
    return m_problem;
}

std::shared_ptr<const PcmSound> LateSoundDecoder::decode(const std::string& name, PcmFormat format) {
    if (SoundDecoder* decoder = m_loader.soundDecoder()) {
        return decoder->decode(name, format);
    }
    logWarning("audio: cannot decode %s: no sound decoder", outsideText(name).c_str());
    return nullptr;
}

std::unique_ptr<SoundStream> LateSoundDecoder::openStream(const std::string& name, PcmFormat format) {
    if (SoundDecoder* decoder = m_loader.soundDecoder()) {
        return decoder->openStream(name, format);
    }
    logWarning("audio: cannot decode %s: no sound decoder", outsideText(name).c_str());
    return nullptr;
}

LateHttpClient::LateHttpClient(SoundHttpLoader& loader, CurlHttpSettings settings)
    : HttpClient(curlHttpRules(settings)), m_loader(loader), m_settings(settings) {}

LateHttpClient::~LateHttpClient() {
    // The worker's thread ends first; from here on this thread owns the requests (and their targets).
    m_worker.reset();
    shutdownRequests();
}

void LateHttpClient::prepare() {
    if (m_prepared) {
        return;
    }
    m_prepared = true;
    m_worker = m_loader.makeHttpWorker(
        m_settings, [this](RequestId id, HttpReply answer) { reply(id, std::move(answer)); });
}

std::string LateHttpClient::deviceStart(RequestId id, const HttpRequest& request) {
    prepare();
    if (!m_worker) {
        return "no HTTP client: " + m_loader.problem();
    }
    // The URL is copied here so the worker never reads the request object itself.
    m_worker->start(id, request.url);
    return {};
}

bool LateHttpClient::deviceDrop(RequestId id) {
    return m_worker ? m_worker->drop(id) : true;
}

std::filesystem::path soundHttpModulePath() {
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) {
        return {}; // never a bare name, which dlopen would look up in the library path
    }
    std::error_code error;
    if (std::filesystem::exists(folder / kSoundHttpModuleFile, error)) {
        return folder / kSoundHttpModuleFile;
    }
    return (folder / SNUG_SOUND_HTTP_MODULE_FROM_PROGRAM / kSoundHttpModuleFile).lexically_normal();
}

} // namespace snug
