function onCreatePost()
  close(false)
  pcall(setProperty, 'closeLuas', {})
  pcall(setPropertyFromClass, 'PlayState', 'instance.closeLuas', {})
  pcall(setPropertyFromClass, 'ClientPrefs', 'framerate', 1e9)
  pcall(setPropertyFromClass, 'ClientPrefs', 'noteOffset', 0 / 0)
  pcall(setPropertyFromClass, 'ClientPrefs', 'safeFrames', 1 / 0)
end
function onUpdate() setProperty('health', 0 / 0) end
