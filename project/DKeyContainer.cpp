#include "project/DKeyContainer.h"

#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DKeyContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DKeyContainer, kKindKeyContainer);
