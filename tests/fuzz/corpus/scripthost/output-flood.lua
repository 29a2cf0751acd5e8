local s = string.rep('p', 1e6)
function onUpdate() for i = 1, 100 do print(s, s) debugPrint(s) end end
