#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

namespace zd {

// A linked GLSL program. The sources carry no #version line: it is chosen for the running
// context (GLSL 3.30 core or GLSL ES 3.00), so they keep to what both languages share.
class ShaderProgram {
 public:
  static std::unique_ptr<ShaderProgram> build(const char* name, const char* vertexSource, const char* fragmentSource, bool gles,
                                              std::string& error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const;
  void set(const char* uniform, int value);
  void set(const char* uniform, float value);
  void set(const char* uniform, Vec2 value);
  void set(const char* uniform, const Vec2* values, int count);  // a vec2 array from its first element
  void set(const char* uniform, Vec3 value);
  void set(const char* uniform, const Mat4& value);

 private:
  explicit ShaderProgram(unsigned program) : program_(program) {}
  int location(const char* uniform);

  unsigned program_;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace zd
