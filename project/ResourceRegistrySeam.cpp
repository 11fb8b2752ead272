// Hands received resource lists to the project manager's next frame.
#include "project/ResourceRegistrySeam.h"

namespace project {

ResourceRegistrySeam::ResourceRegistrySeam(std::shared_ptr<ResourceMailbox> mailbox)
    : mailbox(std::move(mailbox))
{ }

void ResourceRegistrySeam::clearAndAppendResources(std::vector<std::shared_ptr<networkLayer::resource>> list)
{
    mailbox->post({ false, std::move(list) });
}

} // namespace project
