#pragma once

// Std
#include <memory>
#include <string>

namespace zemlo::test {

// A loop block device over a file, detached again at the end of the test. Attaching needs root
// and a kernel with loop devices; Attach says why it could not.
class LoopDevice {
public:
    // The device, or none with `whyNot` set.
    static std::unique_ptr<LoopDevice> Attach(const std::string& backingFile, std::string& whyNot);
    explicit LoopDevice(std::string name) : name_(std::move(name)) {}
    ~LoopDevice();
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }

private:
    std::string name_;
};

} // namespace zemlo::test
