// Precompiled once per target: the standard headers nearly every file uses
// and the runtime's object, value and reflection headers, which every class
// file includes. Only stable headers belong here: a change to any of them
// rebuilds every file of the target.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"
