#pragma once

// A volume list of the test's own in place of the machine's mount table, so
// that a second disk mounted where the tests run changes nothing they see.
// The test main installs the known list for every test; a test that needs
// other volumes installs its own for as long as it lives.

#include <vector>

#include "platform/Volumes.h"

namespace pictorn::testing {

class FixedVolumes final : public VolumeSource {
public:
    // Installs itself as the program's volume source until destroyed.
    explicit FixedVolumes(std::vector<Volume> volumes);
    ~FixedVolumes() override;
    FixedVolumes(const FixedVolumes&) = delete;
    FixedVolumes& operator=(const FixedVolumes&) = delete;

    std::vector<Volume> mountedVolumes() const override { return volumes_; }

private:
    std::vector<Volume> volumes_;
    VolumeSource* previous_ = nullptr;
};

// What every test sees unless it installs its own: the root volume and the
// system's temporary folder as a second volume, which holds every test's
// temporary folder.
std::vector<Volume> KnownVolumes();

} // namespace pictorn::testing
