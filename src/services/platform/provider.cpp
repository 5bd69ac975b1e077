#include "services/platform/provider.h"

#include "services/platform/local_provider.h"

namespace {

std::unique_ptr<ServiceProvider> installed;

}  // namespace

ServiceProvider& ServiceProvider::Current() {
    if (!installed) installed = std::make_unique<LocalProvider>();
    return *installed;
}

void ServiceProvider::Install(std::unique_ptr<ServiceProvider> provider) { installed = std::move(provider); }
