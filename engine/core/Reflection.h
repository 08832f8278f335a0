#pragma once
// Everything a component, asset or struct needs to declare its configured fields.
#include "engine/core/BoundEvent.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/TypeRegistry.h"
