// Inside the class library: installs the real windows of the modal seam.
#pragma once

namespace vcl {
void InstallPresenters();
void RemovePresenters();
}  // namespace vcl
