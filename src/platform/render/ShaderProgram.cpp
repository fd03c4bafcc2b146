#include "platform/render/ShaderProgram.h"

#include "platform/render/GlApi.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace zd {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.c_str();
}

GLuint compile(GLenum stage, const char* source, bool gles, std::string& error) {
  const char* header =
      gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
  const char* sources[] = {header, source};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::build(const char* name, const char* vertexSource, const char* fragmentSource,
                                                    bool gles, std::string& error) {
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, gles, log);
  if (!vs) {
    error = std::string("shader ") + name + ": vertex stage: " + log;
    return nullptr;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, gles, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string("shader ") + name + ": fragment stage: " + log;
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string("shader ") + name + ": link: " + infoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::location(const char* uniform) {
  // Each name is looked up in GL once. A name the program does not use is cached as -1, which the
  // glUniform calls silently ignore.
  auto it = locations_.find(uniform);
  if (it == locations_.end()) it = locations_.emplace(uniform, glGetUniformLocation(program_, uniform)).first;
  return it->second;
}

void ShaderProgram::set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
void ShaderProgram::set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
void ShaderProgram::set(const char* uniform, Vec2 value) { glUniform2fv(location(uniform), 1, glm::value_ptr(value)); }
void ShaderProgram::set(const char* uniform, const Vec2* values, int count) {
  // values must point to at least count contiguous elements.
  glUniform2fv(location(uniform), count, glm::value_ptr(values[0]));
}
void ShaderProgram::set(const char* uniform, Vec3 value) { glUniform3fv(location(uniform), 1, glm::value_ptr(value)); }
void ShaderProgram::set(const char* uniform, const Mat4& value) {
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace zd
