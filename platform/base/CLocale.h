#pragma once
// Number texts in the "C" locale whatever the process locale is: the project
// file, download frames and driver strings always use '.' and no grouping.

#include <cstdarg>
#include <string>

std::string CFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string CFormatV(const char* fmt, va_list args);

double CStrToD(const char* s, char** end = nullptr);
double CAtoF(const char* s); // atof in the "C" locale
int CSScanF(const char* s, const char* fmt, ...) __attribute__((format(scanf, 2, 3)));
