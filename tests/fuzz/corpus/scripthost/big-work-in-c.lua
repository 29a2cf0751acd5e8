local s = string.rep('x', 4e6)
function onCreatePost() while true do local r = s:upper():reverse() end end
function onUpdate() local t = {} for i = 1, 3e5 do t[i] = -i end table.sort(t) end
function onBeatHit() for i = 1, 1e9 do local r = string.rep('y', 5e6 + i % 3) end end
function onStepHit() local a = s .. 'a' local b = s .. 'b' while true do local c = a < b end end
