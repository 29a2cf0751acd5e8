local weird = {{}, 0 / 0, 1 / 0, -1 / 0, 2 ^ 53, -2 ^ 31, '', string.rep('z', 5000), true, print,
               coroutine.create(function() end), setmetatable({}, {__index = function() error('x') end})}
function onCreatePost()
  local names = {'makeLuaSprite', 'makeGraphic', 'addLuaSprite', 'doTweenX', 'noteTweenAngle', 'runTimer',
                 'setProperty', 'getPropertyFromGroup', 'setPropertyFromClass', 'playSound', 'makeLuaText',
                 'setTextSize', 'triggerEvent', 'cameraShake', 'characterPlayAnim', 'getRandomInt',
                 'objectPlayAnimation', 'addAnimationByIndices', 'setObjectOrder', 'startDialogue',
                 'precacheImage', 'getTextFromFile', 'initSaveData', 'setDataFromSave', 'debugPrint'}
  for _, name in ipairs(names) do
    for i = 1, #weird do
      pcall(_G[name], weird[i], weird[(i % #weird) + 1], weird[((i + 1) % #weird) + 1], weird[i], weird[i])
    end
  end
end
