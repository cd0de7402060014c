#pragma once
// An object or field written to a binary archive, and read back from one.

#include "platform/base/Archive.h"
#include "platform/base/File.h"

#include <vector>

template <class T>
std::vector<unsigned char> StoredBytes(T& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Detach();
}

template <class T>
void LoadBytes(T& object, const std::vector<unsigned char>& bytes)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}
