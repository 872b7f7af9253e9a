#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vantric {

// A failure of the windowing platform, as reported to the user.
struct Failure {
    int number = 0;
    std::string description;

    friend bool operator==(const Failure &, const Failure &) = default;
};

// What every windowing operation returns: success, or the failure that stopped it.
class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    Status(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure; }
    explicit operator bool() const { return ok(); }
    const Failure &failure() const { return *m_failure; }

private:
    Status() = default;
    std::optional<Failure> m_failure;
};

} // namespace vantric
