local function f(s) return (s:gsub('.', f)) end
function onCreatePost() pcall(f, 'ab') end
function onUpdate() f('xy') end
