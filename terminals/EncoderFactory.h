#pragma once
// Encoders are made by name: a terminal model asks for the encoder class that
// fits it ("TOBlock_K700"), and the factory of that class, when one is known,
// creates it with the model as owner. A model can so be written and checked
// (which encoder class each kind gets) before every encoder class exists; a
// class without a factory gives no encoder.
//
// The encoder families enter their factories in the table of built-in
// factories (EncoderFactory.cpp): an explicit table, because a factory that
// only registered itself from a static initializer would be left out of the
// program by the linker. Tests may add factories of their own at run time;
// those are forgotten at the next process-state reset.

#include <functional>
#include <vector>

class TField;
class TObject;
class Terminal;

using EncoderCreateFn = TObject* (*)(Terminal* terminal);
using FieldCreateFn = TField* (*)(Terminal* terminal);

// Adds (or replaces) the factory of an encoder / field-checker class.
void RegisterEncoderFactory(const char* className, std::function<TObject*(Terminal*)> create);
void RegisterFieldFactory(const char* className, std::function<TField*(Terminal*)> create);

bool HasEncoderFactory(const char* className);
// The encoder classes built into the program, in the order of their table.
std::vector<const char*> GetBuiltInEncoderClassNames();

// A factory for every class that no other factory makes (tests use it to see
// which class a model names); forgotten at the next process-state reset.
void SetFallbackEncoderFactory(std::function<TObject*(const char* className, Terminal* terminal)> create);

// A new encoder of the named class owned by the caller; null when no factory
// makes that class or the factory fails.
TObject* CreateEncoderByClassName(const char* className, Terminal* terminal);
TField* CreateFieldByClassName(const char* className, Terminal* terminal);
