function onCreatePost() for i = 1, 40 do runTimer('t' .. i, 0, 0) end end
function onTimerCompleted(tag) local x = 0 for i = 1, 9e5 do x = x + i end end
