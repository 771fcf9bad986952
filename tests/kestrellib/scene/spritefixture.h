// Test helper for sprites: the graphics object on the recording back end (MeshFixture) with the texture test
// images under "gfx/" and the sample data's effects, and sprite types read from description text.
#pragma once

#include "kestrellib/scene/meshfixture.h"
#include "scene/sprite.h"
#include "scene/spritetype.h"
#include "script/lexer.h"
#include "support/scriptio.h"

class SpriteFixture : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    const std::filesystem::path fixtures(KESTREL_FIXTURES_DIR);
    const CString folders[4] = {CString(m_Folder.string()), CString((fixtures / "gfx" / "textures").string()),
                                CString(fixtures.string()), CString(KESTREL_DATA_DIR)};
    VirtualFileSystem::SetSearchPath(folders, 4, nullptr, false, false);
  }
  void TearDown() override
  {
    for (C2dObject* object : m_Owned)
      delete object;
    m_Owned.clear();
    MeshFixture::TearDown();
  }

  // Reads a description file of the virtual file system into the graphics object and loads its types.
  void ReadGfxFile(const char* path)
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Graphics->LoadAllObjectTypes();
  }
  // Sprite types of description text, loaded.
  void ReadGfx(const std::string& text)
  {
    auto reader = MakeReader(text, false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    m_Graphics->LoadAllObjectTypes();
  }
  CSpriteType* Type(const char* name) const
  {
    return dynamic_cast<CSpriteType*>(m_Graphics->FindSpriteType(name));
  }
  // A sprite of the type that the fixture deletes.
  CSprite* MakeSprite(CSpriteType* type)
  {
    auto* sprite = static_cast<CSprite*>(type->CreateSprite(nullptr));
    m_Owned.push_back(sprite);
    return sprite;
  }

  std::vector<C2dObject*> m_Owned;
};
