#pragma once
#include <stdexcept>
#include <string>

namespace qv {

// Bad content: names the file, the object in it and the field, so that a designer can find the fault.
// Loads throw it; scene loads report it as the load's one error.
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string object, std::string field, const std::string& problem);

    const std::string& File() const { return _file; }
    const std::string& ObjectName() const { return _object; }
    const std::string& Field() const { return _field; }
    const std::string& Problem() const { return _problem; }

  private:
    std::string _file;
    std::string _object;
    std::string _field;
    std::string _problem;
};

}  // namespace qv
